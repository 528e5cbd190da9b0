// Open baskets of the demo data, priced as the server prices them today.
#include "server/core/Money.h"
#include "server/demo/DemoRandom.h"
#include "server/demo/DemoTables.h"
#include "server/demo/DemoWorld.h"
#include "server/ops/catalogue/Pricing.h"

#include <algorithm>

namespace zelvan::server::demo {

namespace {

// Number of accounts the loop below aims to give a basket, the account at index 0 included.
constexpr int BasketAccounts = 150;
// Upper bound of lines in the basket of a drawn account; account 0 always gets 6.
constexpr int BasketLimit = 12;
// Seconds of the day, 08:00 (28800) and 18:00 (64800), between which line times are drawn.
constexpr int DayStart = 8 * 3600, DayEnd = 18 * 3600;

} // namespace

void writeBaskets(World& world)
{
    Rng rng(BasketStream);
    std::vector<std::size_t> accounts{0}; // BAYI's account always has a basket
    // Draws stop at 150 accounts or after 15000 tries, so with too few eligible accounts fewer
    // baskets are written. Index 0 is in the list without the active and blocked checks.
    for (int tries = 0; static_cast<int>(accounts.size()) < BasketAccounts && tries < 100 * BasketAccounts; ++tries) {
        const std::size_t a = rng.below(world.accounts.size());
        // The third account's only user (PASIF) may not log in.
        if (world.accounts[a].active && !world.accounts[a].blocked && a != 2
            && std::find(accounts.begin(), accounts.end(), a) == accounts.end())
            accounts.push_back(a);
    }
    std::vector<std::size_t> active;
    for (std::size_t i = 0; i < world.items.size(); ++i)
        if (world.items[i].active)
            active.push_back(i);
    // With no active item nothing is written, not even an empty transaction.
    if (active.empty())
        return;

    const std::string today = dayText(world.today);
    sqlite::Transaction t(world.db);
    // ?18 fills both eklenme and degisme, so every line shows no change since it was added.
    sqlite::Statement line(world.db, R"(
        INSERT INTO sepet (id, cari_id, stok_id, miktar, birim_fiyat_kr, indirim_oran, kdv_oran, tutar_kr,
                           indirim_tutar_kr, net_birim_fiyat_kr, net_tutar_kr, vergi_kr, kampanyali, fiyat_elle, sec,
                           aciklama, veren_id, veren_istasyon_id, eklenme, degisme)
        VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, '', ?16, ?17, ?18, ?18))");
    for (std::size_t a : accounts) {
        const AccountFacts& account = world.accounts[a];
        Pricing pricing(world.db, account.id, today);
        const std::int64_t count = a == 0 ? 6 : rng.between(1, BasketLimit);
        std::vector<std::size_t> items;
        // The target is capped at the number of active items, so the loop ends even when a basket
        // asks for more distinct items than exist.
        while (static_cast<std::int64_t>(items.size()) < std::min<std::int64_t>(count, static_cast<std::int64_t>(active.size()))) {
            const std::size_t item = active[rng.below(active.size())];
            if (std::find(items.begin(), items.end(), item) == items.end())
                items.push_back(item);
        }
        for (std::size_t item : items) {
            const ItemFacts& facts = world.items[item];
            const CustomerPrice price = pricing.price(facts.id);
            // Representatives put some lines in, now and then at a price of their own.
            const bool byRepresentative = account.dealer == 0 || rng.chance(30);
            const std::int64_t sender = byRepresentative ? account.representative : account.dealer;
            const bool manual = byRepresentative && !price.campaign && rng.chance(15);
            // A manual price is the customer discount raised by 500 and capped at 10000: 2500
            // becomes 3000, 9800 becomes 10000. Campaign lines are never manual and keep the
            // computed discount.
            const std::int64_t discount = manual ? std::min<std::int64_t>(price.discount + 500, 10000) : price.discount;
            const std::int64_t quantity = partKinds()[facts.kind].unit == "ADET" ? rng.between(1, 10) : rng.between(1, 4);
            const auto amounts = money::lineAmounts(quantity, price.price, discount, price.vatRate);
            const Day day = world.today - std::chrono::days(rng.between(0, 10));
            // For lines dated today the latest second is world.now held within 0..DayEnd, so no
            // line is later than the seeding moment. When that is before 08:00 the lower bound
            // drops to it as well: now = 25200 gives exactly 07:00:00.
            const int latest = day == world.today ? std::max(0, std::min(DayEnd, world.now)) : DayEnd;
            const int second = static_cast<int>(rng.between(std::min(DayStart, latest), latest));

            line.reset();
            // Line ids come from world.nextBasketLine rather than from the database; sec is set
            // when rng.chance(40) hits.
            line.bindAll(world.nextBasketLine++, account.id, facts.id, quantity, price.price, discount, price.vatRate,
                         amounts.gross, amounts.discount, amounts.netUnit, amounts.net, amounts.vat,
                         price.campaign ? 1 : 0, manual ? 1 : 0, rng.chance(40) ? 1 : 0, sender);
            // workstationOf gives 0 for a sender without a workstation, and that is stored as
            // NULL.
            if (const std::int64_t workstation = world.workstationOf(sender))
                line.bind(17, workstation);
            else
                line.bindNull(17);
            line.bind(18, momentText(day, second, static_cast<int>(rng.between(0, 999)))).run();
        }
    }
    // All baskets commit together in this one transaction.
    t.commit();
}

} // namespace zelvan::server::demo
