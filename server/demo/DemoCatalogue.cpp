// The catalogue of the demo data: brands, items with their codes, pictures and campaigns.
#include "server/admin/Admin.h"
#include "server/demo/DemoPictures.h"
#include "server/demo/DemoRandom.h"
#include "server/demo/DemoTables.h"
#include "server/demo/DemoWorld.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace zelvan::server::demo {

namespace {

// Items written per transaction by writeCatalogue: 45000 items commit as 20000, 20000 and 5000.
constexpr std::int64_t ItemsPerTransaction = 20000;
// At most this many items are marked new, fewer when the catalogue is smaller.
constexpr std::int64_t NewItems = 300;
// Campaigned items are at most this many, and at most a quarter of the catalogue.
constexpr std::int64_t Campaigns = 1500;
// Most parts at 18 %, a share at the other rates a dealer meets (hundredths of a percent); by the
// item's index, so that the rest of the item stays as it was drawn.
std::int64_t vatRateOf(std::int64_t index)
{
    // Index 3 gets 10 % and index 8 gets 1 %, indices 1 and 6 get 20 %, and the other six of every
    // ten get 18 %.
    constexpr std::int64_t Rates[] = {1800, 2000, 1800, 1000, 1800, 1800, 2000, 1800, 100, 1800};
    return Rates[index % 10];
}
// Bounds applied to the price after the department factor and before shelf rounding.
constexpr std::int64_t LowestPrice = 2500, HighestPrice = 1500000; // kuruş

// Stock states 1, 2, 3, 5, 0 and 4 in the shares of the catalogue that has them.
enum class Stock { Plenty, Low, OnTheWay, AtSupplier, None, MadeToOrder };
// The index drawn from these weights is cast to Stock, so their order must follow the enum's
// order.
constexpr std::array<int, 6> StockWeights{55, 10, 10, 10, 10, 5};

// Each campaign row takes one of these as its description.
constexpr std::array<std::string_view, 6> CampaignNames{"Bahar Kampanyası", "Fren Haftası", "Filtre Fırsatları",
                                                        "Bayi Özel İndirimi", "Stok Eritme", "Yaz Bakım Kampanyası"};

// "ZLV-" and six digits: a fixed permutation of the item's index, so that items written one after
// the other do not get neighbouring codes; unique for up to 1,000,000 items.
std::string itemCode(std::int64_t index)
{
    char text[16];
    // 7919 shares no factor with 1000000, so the map is one to one below a million: index 0 gives
    // ZLV-104729, and index 1 gives ZLV-112648.
    std::snprintf(text, sizeof text, "ZLV-%06lld", static_cast<long long>((index * 7919 + 104729) % 1000000));
    return text;
}

// A price as a shop writes it: 0.50 steps below 100 lira, then ending in ,90.
std::int64_t shelfPrice(std::int64_t kurus)
{
    if (kurus < 10000)
        return std::max<std::int64_t>(50, (kurus + 25) / 50 * 50);
    if (kurus < 100000)
        return (kurus + 50) / 100 * 100 - 10;
    // From 1000 lira up the step is 10 lira: 150000 gives 149990.
    return (kurus + 500) / 1000 * 1000 - 10;
}

std::size_t oemPatternOf(std::string_view make)
{
    std::uint32_t h = 2166136261u; // FNV-1a: the same pattern for every part of one maker
    for (char c : make)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // Reduced modulo the pattern count, so the pattern depends only on the maker's name and stays
    // the same on every run.
    return h % oemPatterns().size();
}

double departmentPriceFactor(Department d)
{
    switch (d) {
    case Department::Car: return 1.0;
    case Department::LightCommercial: return 1.2;
    case Department::Heavy: return 2.4;
    case Department::Agricultural: return 1.5;
    }
    // Reached only for a value outside the four enumerators.
    return 1.0;
}

// Builds one item at a time from the part tables. The constructor caches what every make call
// needs, and make draws everything from a generator seeded by the item's index.
class ItemMaker {
public:
    ItemMaker(Day today) : today_(today)
    {
        // For each kind, keeps its weight for the kind draw, and the indices of vehicles whose
        // department bit is in the kind's department mask.
        for (const PartKind& kind : partKinds()) {
            weights_.push_back(kind.weight);
            std::vector<std::size_t> fitting;
            for (std::size_t v = 0; v < vehicles().size(); ++v)
                if (kind.departments & bit(vehicles()[v].department))
                    fitting.push_back(v);
            fits_.push_back(std::move(fitting));
        }
    }

    // What make returns: the input for admin::writeItem, the facts kept in World, and whether a
    // picture is stored and in which shape.
    struct Made {
        admin::ItemInput input;
        ItemFacts facts;
        bool picture = false;
        Shape shape = Shape::Box;
    };

    Made make(std::int64_t index, bool isNew)
    {
        // Seeded from the index alone, so an item's draws do not depend on the items made before
        // it.
        Rng rng(ItemStream, static_cast<std::uint64_t>(index));
        Made m;
        admin::ItemInput& item = m.input;
        const std::size_t k = rng.weighted(weights_);
        const PartKind& kind = partKinds()[k];
        const Brand& brand = brands()[kind.brands[rng.below(kind.brands.size())]];
        const Position* position = kind.positions.empty() ? nullptr : &kind.positions[rng.below(kind.positions.size())];

        std::string name;
        // Empty words are skipped, so an absent position word leaves no double blank.
        auto add = [&](std::string_view word) {
            if (word.empty())
                return;
            if (!name.empty())
                name += ' ';
            name += word;
        };
        Department department = Department::Car;
        // Kinds with variants name no vehicle: the department stays Car, model and ozelkod stay
        // unset, and the main OEM number takes a random pattern.
        if (!kind.variants.empty()) {
            add(kind.name);
            add(kind.variants[rng.below(kind.variants.size())]);
            item.oemNo = rng.code(oemPatterns()[rng.below(oemPatterns().size())]);
        } else {
            // Needs at least one vehicle fitting the kind, since the draw is made from fits_[k].
            const Vehicle& vehicle = vehicles()[fits_[k][rng.below(fits_[k].size())]];
            department = vehicle.department;
            // A vehicle's engine is named when the kind requires it, otherwise when rng.chance(25)
            // hits.
            const bool engine = !vehicle.engines.empty() && (kind.namesEngine || rng.chance(25));
            const bool years = rng.chance(50);
            add(position ? position->before : "");
            add(kind.name);
            add(position ? position->after : "");
            add(vehicle.model);
            if (engine)
                add(vehicle.engines[rng.below(vehicle.engines.size())]);
            if (years)
                add(vehicle.years);
            // The model field always carries the years, while the name carries them only when the
            // draw above asks for them.
            item.model = std::string(vehicle.model) + " " + std::string(vehicle.years);
            item.ozelkod = std::string(vehicle.make);
            // Every part for one maker gets a main OEM number of that maker's pattern.
            item.oemNo = rng.code(oemPatterns()[oemPatternOf(vehicle.make)]);
        }
        item.barkod = itemCode(index);
        item.adi = name;
        item.digerAdi = position ? std::string(position->english) + " " + std::string(kind.english)
                                 : std::string(kind.english);
        item.marka = std::string(brand.name);
        item.anagrup = std::string(kind.group);
        item.altgrup = std::string(kind.subgroup);
        item.departman = std::string(departmentName(department));
        item.pkod = std::string(kind.productCode);
        item.dpkod = rng.code("A-##-##");
        if (rng.chance(60))
            item.finishKod = rng.code("##-####-A");
        item.ureticiKodu = std::string(brand.prefix) + " " + rng.digits(5);
        // 1 to 8 OEM numbers in all, fewer more often.
        const std::int64_t further = rng.between(0, rng.between(0, 7));
        for (std::int64_t i = 0; i < further; ++i)
            item.oems.push_back(rng.code(oemPatterns()[rng.below(oemPatterns().size())]));
        item.birim = std::string(kind.unit);
        item.kdv = vatRateOf(index);
        // Table prices are whole lira, hence the factor 100. A heavy part drawn at 40000 kuruş
        // becomes 96000, then 95990 on the shelf.
        const double raw = static_cast<double>(rng.between(kind.minPrice * 100, kind.maxPrice * 100))
                         * departmentPriceFactor(department);
        item.listPrice = shelfPrice(std::clamp(static_cast<std::int64_t>(raw), LowestPrice, HighestPrice));
        stock(rng, item);
        if (isNew)
            item.newSince = dayText(today_ - std::chrono::days(rng.between(0, 59)));
        // New items are always active; others become inactive only when rng.chance(0.3) hits.
        item.active = isNew || !rng.chance(0.3);

        m.picture = rng.chance(20);
        m.shape = kind.shape;
        m.facts.listPrice = item.listPrice;
        m.facts.vatRate = item.kdv;
        // The brand is a reference into brands(), so the pointer difference is its index there,
        // which is the same index writeBrands uses for brandIds.
        m.facts.brand = static_cast<std::size_t>(&brand - brands().data());
        m.facts.kind = k;
        m.facts.active = item.active;
        return m;
    }

private:
    static void stock(Rng& rng, admin::ItemInput& item)
    {
        // critical is at least 2, so the Low range 1..critical-1 is never empty and stays under
        // critical, while Plenty starts at critical.
        item.critical = rng.between(2, 6);
        switch (static_cast<Stock>(rng.weighted(StockWeights))) {
        case Stock::Plenty: item.onHand = item.critical + rng.between(0, 150); break;
        case Stock::Low: item.onHand = rng.between(1, item.critical - 1); break;
        case Stock::OnTheWay:
            item.onTheWay = rng.between(1, 60);
            item.atSupplier = rng.chance(30) ? rng.between(1, 40) : 0;
            break;
        case Stock::AtSupplier: item.atSupplier = rng.between(1, 100); break;
        case Stock::None: break;
        case Stock::MadeToOrder: item.madeToOrder = true; break;
        }
    }

    Day today_;
    std::vector<int> weights_;
    std::vector<std::vector<std::size_t>> fits_; // vehicles a kind of part is made for
};

// `count` distinct numbers below `n`.
std::vector<std::int64_t> distinct(Rng& rng, std::int64_t count, std::int64_t n,
                                   const std::vector<bool>& excluded = {})
{
    // Marks numbers already taken; excluded is either empty or holds one flag per number below n.
    std::vector<bool> taken(static_cast<std::size_t>(n), false);
    std::vector<std::int64_t> out;
    // After 50·n draws the loop gives up, so fewer than count numbers come back when too few are
    // free. With n = 0 no draw is made at all.
    for (std::int64_t tries = 0; static_cast<std::int64_t>(out.size()) < count && tries < 50 * n; ++tries) {
        const auto i = static_cast<std::size_t>(rng.between(0, n - 1));
        if (taken[i] || (!excluded.empty() && excluded[i]))
            continue;
        taken[i] = true;
        out.push_back(static_cast<std::int64_t>(i));
    }
    return out;
}

} // namespace

// Inserts brands and departments in one transaction. brandIds follows the order of brands(), and
// department ids are not kept.
void writeBrands(World& world)
{
    sqlite::Transaction t(world.db);
    sqlite::Statement brand(world.db, "INSERT INTO marka (adi) VALUES (?1)");
    for (const Brand& b : brands()) {
        brand.reset();
        brand.bind(1, b.name).run();
        world.brandIds.push_back(world.db.lastInsertId());
    }
    sqlite::Statement department(world.db, "INSERT INTO departman (adi) VALUES (?1)");
    for (Department d : {Department::Car, Department::LightCommercial, Department::Heavy, Department::Agricultural}) {
        department.reset();
        department.bind(1, departmentName(d)).run();
    }
    t.commit();
}

// Writes count items. world.items gets one entry per item in index order, and later steps find an
// item there by its index.
void writeCatalogue(World& world, std::int64_t count)
{
    Rng rng(CatalogueStream);
    // The new items are drawn before any item is made, from the catalogue generator, so the choice
    // does not depend on the items themselves.
    std::vector<bool> isNew(static_cast<std::size_t>(count), false);
    for (std::int64_t i : distinct(rng, std::min(NewItems, count), count))
        isNew[static_cast<std::size_t>(i)] = true;

    const ItemPictures pictures;
    ItemMaker maker(world.today);
    sqlite::Statement picture(world.db, "INSERT INTO stok_resim (stok_id, jpeg, boyut, sha256) VALUES (?1, ?2, ?3, ?4)");
    sqlite::Statement flag(world.db, "UPDATE stok SET resim_var = 1 WHERE id = ?1");
    world.items.reserve(static_cast<std::size_t>(count));
    for (std::int64_t first = 0; first < count; first += ItemsPerTransaction) {
        sqlite::Transaction t(world.db);
        for (std::int64_t i = first; i < std::min(count, first + ItemsPerTransaction); ++i) {
            ItemMaker::Made m = maker.make(i, isNew[static_cast<std::size_t>(i)]);
            // writeItem returns the row id, which the picture row and the flag update need.
            m.facts.id = admin::writeItem(world.db, m.input);
            if (m.picture) {
                // The picture is picked from the prepared set by the part's shape and brand index;
                // storing it also sets resim_var on the item.
                const Picture& p = pictures.of(m.shape, m.facts.brand);
                picture.reset();
                picture.bind(1, m.facts.id).bindBlob(2, p.bytes).bind(3, static_cast<std::int64_t>(p.bytes.size()));
                picture.bindBlob(4, p.sha256).run();
                flag.reset();
                flag.bind(1, m.facts.id).run();
            }
            world.items.push_back(m.facts);
        }
        t.commit();
    }
}

// Needs world.items from writeCatalogue. Inactive items are excluded from the draw, and each drawn
// item gets one campaign, rarely two.
void writeCampaigns(World& world)
{
    // Seeded with the catalogue stream and 1, unlike writeCatalogue's generator.
    Rng rng(CatalogueStream, 1);
    const auto n = static_cast<std::int64_t>(world.items.size());
    std::vector<bool> inactive(world.items.size());
    for (std::size_t i = 0; i < world.items.size(); ++i)
        inactive[i] = !world.items[i].active;
    sqlite::Transaction t(world.db);
    sqlite::Statement s(world.db, "INSERT INTO kampanya (stok_id, fiyat_kr, baslangic, bitis, aciklama) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5)");
    auto add = [&](const ItemFacts& item, Day start, Day end) {
        // 10 to 30 % off, then shelf rounding: 12290 at 10 % off is 11061, shelved as 11090.
        const std::int64_t price = shelfPrice(item.listPrice * (100 - rng.between(10, 30)) / 100);
        s.reset();
        // Rounding can climb to the list price, so the campaign price is held at least 10 kuruş
        // below it: a list price of 50 gives 40.
        s.bindAll(item.id, std::min(price, item.listPrice - 10), dayText(start), dayText(end),
                  CampaignNames[rng.below(CampaignNames.size())])
            .run();
    };
    const Day today = world.today;
    // At most 1500 items and a quarter of the catalogue: 2000 items give 500 campaigned items.
    for (std::int64_t i : distinct(rng, std::min(Campaigns, n / 4), n, inactive)) {
        const ItemFacts& item = world.items[static_cast<std::size_t>(i)];
        // A draw of 0..99 chooses the timing: below 70 running, 70 to 84 ended, and from 85
        // announced.
        const std::int64_t kind = rng.between(0, 99);
        if (kind < 70) { // running; some items have two running campaigns, the lower price counts
            const Day start = today - std::chrono::days(rng.between(0, 40));
            add(item, start, today + std::chrono::days(rng.between(2, 60)));
            if (rng.chance(5)) {
                const Day second = today - std::chrono::days(rng.between(0, 10));
                add(item, second, today + std::chrono::days(rng.between(5, 20)));
            }
        } else if (kind < 85) { // ended
            // An ended campaign lasted 7 to 45 days and ended 1 to 60 days before today.
            const Day end = today - std::chrono::days(rng.between(1, 60));
            add(item, end - std::chrono::days(rng.between(7, 45)), end);
        } else { // announced for later
            const Day start = today + std::chrono::days(rng.between(1, 20));
            add(item, start, start + std::chrono::days(rng.between(7, 30)));
        }
    }
    t.commit();
}

} // namespace zelvan::server::demo
