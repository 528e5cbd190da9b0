// Accounts, representatives, users and workstations of the demo data.
#include "server/admin/Admin.h"
#include "server/auth/PasswordHash.h"
#include "server/core/SearchText.h"
#include "server/demo/DemoRandom.h"
#include "server/demo/DemoTables.h"
#include "server/demo/DemoWorld.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

namespace zelvan::server::demo {

namespace {

// Fills the demo database with representatives, a manager, dealer accounts, their users, extra
// representative assignments and workstation registrations, all inside one transaction that
// commits only at the end. Account data is drawn from an Rng seeded with AccountStream, and the
// user and assignment loops draw from a second Rng seeded with UserStream. Representatives are
// written first because every account stores one of their ids, and accounts come before users
// because every user stores an account id. The ids and generated facts are kept in World for the
// later demo steps.
constexpr int AccountCount = 1000;
constexpr int RepresentativeCount = 8;
// mark in writePeople places each count on distinct generated accounts, so an account carries at
// most one of these states.
constexpr int InactiveAccounts = 3, BlockedAccounts = 2, AccountsWithoutCampaigns = 20;
constexpr int ExtraAssignments = 6; // accounts each representative serves besides its own
constexpr const char* GeneratedPassword = "DEMO123";
constexpr std::size_t FirstAccountBrand = 5; // ANKAFREN, whose brake pads an announcement shows

// The accounts that the known users work for (storage.md, demonstration data).
struct KnownAccount {
    std::string_view name;
    std::size_t province; // index into provinces()
    std::string_view district;
    // In the same units as Discounts; it also chooses the FG code and is the base of the brand
    // rates.
    std::int64_t discount;
    // For known accounts this flag replaces the random no-campaign marks.
    bool noCampaigns;
};
// These rows become account numbers 1, 2 and 3 in this order, and their province values must be
// valid indices into provinces().
constexpr std::array<KnownAccount, 3> KnownAccounts{{
    {"Yıldırım Oto Yedek Parça Ltd. Şti.", 5, "Ostim", 1000, false},
    {"Demirtaş Otomotiv", 34, "Bornova", 500, true},
    {"Karadeniz Oto Parça San. Tic.", 54, "İlkadım", 750, false},
}};

struct KnownUser {
    std::string_view name;
    std::string_view fullName;
    // Types 1 and 2 get the company e-mail domain; writePeople creates 1 for representatives, 3
    // for dealer staff, and 0 or 4 for dealers, with 4 where the account has no campaigns.
    int type;
    int account; // 1-based account number, 0 for representatives
    bool active;
};
// Indexes KnownUsers, so its order must match the rows of that array.
enum Known { Bayi, Personel, Kampanyasiz, Temsilci, Mudur, Pasif };
// Each known user's password is its name followed by "123".
constexpr std::array<KnownUser, 6> KnownUsers{{
    {"BAYI", "Hakan Yıldırım", 0, 1, true},
    {"PERSONEL", "Gülşen Tekin", 3, 1, true},
    {"KAMPANYASIZ", "Levent Demirtaş", 4, 2, true},
    {"TEMSILCI", "Emre Karaduman", 1, 0, true},
    {"MUDUR", "Selin Erdoğdu", 2, 0, true},
    {"PASIF", "Orhan Sarıkaya", 0, 3, false},
}};

constexpr std::array<std::int64_t, 10> Discounts{0, 500, 750, 1000, 1250, 1500, 2000, 2500, 3000, 3500};
// Parallel to Discounts and summing to 100, so rng.weighted gives an index; for example, 1000 is
// drawn with weight 16.
constexpr std::array<int, 10> DiscountWeights{8, 10, 8, 16, 10, 14, 12, 10, 7, 5};
constexpr std::array<std::int64_t, 4> Terms{30, 45, 60, 90};
constexpr std::array<std::string_view, 3> Estates{"Sanayi Sitesi", "Oto Sanayi Sitesi", "Küçük Sanayi Sitesi"};
constexpr std::array<std::string_view, 3> Channels{"BAYİ", "SERVİS", "FİLO"};
// Parallel to Channels: 70 for BAYİ, 20 for SERVİS and 10 for FİLO.
constexpr std::array<int, 3> ChannelWeights{70, 20, 10};

// Zero-pads below ten, so 6 gives "06" and 34 gives "34".
std::string twoDigits(std::size_t n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// Builds "0", then the area code, then 3, 2 and 2 random digits separated by spaces, which gives
// "0532 ddd dd dd" for area code 532.
std::string phone(Rng& rng, std::string_view areaCode)
{
    std::string number(1, '0');
    number += areaCode;
    for (int group : {3, 2, 2}) {
        number += ' ';
        number += rng.digits(group);
    }
    return number;
}

// The first word of a name in lower-case ASCII letters and digits, for invented e-mail addresses.
std::string slug(std::string_view name)
{
    std::string out;
    for (char c : aramaNorm(name)) {
        // Only the first word is used, and only the ASCII capitals and digits of aramaNorm's
        // output are kept, so the result can be empty.
        if (c == ' ')
            break;
        if (c >= 'A' && c <= 'Z')
            out += static_cast<char>(c - 'A' + 'a');
        else if (c >= '0' && c <= '9')
            out += c;
    }
    return out;
}

std::string personName(Rng& rng)
{
    const std::string_view first = rng.pick(firstNames());
    return std::string(first) + " " + std::string(rng.pick(surnames()));
}

// The name starts with a surname 55 percent of the time and with a firm word otherwise.
std::string firmName(Rng& rng)
{
    const std::string_view head = rng.chance(55) ? rng.pick(surnames()) : rng.pick(firmWords());
    const std::string_view kind = rng.pick(firmKinds());
    return std::string(head) + " " + std::string(kind) + " " + std::string(rng.pick(legalForms()));
}

// Memoises one hash per distinct password. The returned reference stays valid because std::map
// never moves its nodes on insertion.
struct Hashes {
    std::map<std::string, std::string> byPassword;
    const std::string& of(const std::string& password)
    {
        auto it = byPassword.find(password);
        if (it == byPassword.end())
            it = byPassword.emplace(password, hashPassword(password)).first;
        return it->second;
    }
};

} // namespace

void writePeople(World& world, const DemoOptions& options)
{
    sqlite::Database& db = world.db;
    Rng rng(AccountStream);
    Hashes hashes; // one Argon2id hash per distinct password: hashing is slow on purpose
    // The keys view the names in KnownUsers, which are static data, so they never dangle; all six
    // known users are entered here before the workstation loop calls at().
    std::map<std::string_view, std::int64_t> knownIds;
    sqlite::Transaction t(db);

    // The phone number always draws from rng, the account stream, even when this is called from
    // the user loop.
    auto user = [&](std::string_view name, std::string_view fullName, int type, std::int32_t account,
                    const std::string& password, bool active) {
        admin::UserInput u;
        u.name = std::string(name);
        u.fullName = std::string(fullName);
        u.passwordHash = hashes.of(password);
        u.type = type;
        u.account = account;
        u.email = slug(name) + (type == 1 || type == 2 ? "@zelvan.example" : "@bayi.example");
        u.phone = phone(rng, "532");
        u.active = active;
        return admin::createUser(db, u);
    };
    // Records the id by name so that workstations can be registered for every known user later.
    auto known = [&](const KnownUser& k, std::int32_t account) {
        const std::int64_t id = user(k.name, k.fullName, k.type, account, std::string(k.name) + "123", k.active);
        knownIds[k.name] = id;
        return id;
    };

    // Representatives first: the accounts name theirs.
    world.representatives.push_back(known(KnownUsers[Temsilci], 0));
    // Creates TEMSILCI2 to TEMSILCI8, so representatives[0] is the known TEMSILCI and there are
    // RepresentativeCount in all.
    for (int r = 2; r <= RepresentativeCount; ++r) {
        const std::string fullName = personName(rng);
        world.representatives.push_back(user("TEMSILCI" + std::to_string(r), fullName, 1, 0, GeneratedPassword, true));
    }
    world.manager = known(KnownUsers[Mudur], 0);

    // Indexed by account number from 1 to AccountCount, so slot 0 stays unused.
    std::vector<int> special(AccountCount + 1, 0); // 1 inactive, 2 orders blocked, 3 no campaigns
    // Rejection sampling over generated account numbers only (from KnownAccounts.size() + 1 up to
    // AccountCount); numbers that are already marked are drawn again.
    auto mark = [&](int count, int what) {
        for (int marked = 0; marked < count;) {
            const auto k = static_cast<std::size_t>(rng.between(KnownAccounts.size() + 1, AccountCount));
            if (special[k] == 0) {
                special[k] = what;
                ++marked;
            }
        }
    };
    mark(InactiveAccounts, 1);
    mark(BlockedAccounts, 2);
    mark(AccountsWithoutCampaigns - 1, 3); // the second known account is the twentieth

    // Parallel to provinces(), so weighted() returns a province index.
    std::vector<int> provinceWeights;
    for (const Province& p : provinces())
        provinceWeights.push_back(p.weight);
    // Parameter ?12, the channel, fills both altgrup and kod2.
    sqlite::Statement details(db, R"(
        UPDATE cari SET yetkili = ?2, adres1 = ?3, adres2 = ?4, tel1 = ?5, tel2 = ?6, gsm = ?7, fax1 = ?8, eposta = ?9,
                        vergi_dairesi = ?10, ozelkod = ?11, anagrup = 'BAYİ', altgrup = ?12, kod1 = ?13, kod2 = ?12,
                        kod3 = ?14, kod4 = ?15, vade_gun = ?16, vade_kontrol_gun = ?17, vade_kontrol_ay = ?18,
                        siparis_engeli = ?19
        WHERE id = ?1)");
    sqlite::Statement brandDiscount(db, "INSERT INTO cari_marka_indirim (cari_id, marka_id, indirim_oran) "
                                        "VALUES (?1, ?2, ?3)");
    for (int k = 1; k <= AccountCount; ++k) {
        const bool isKnown = k <= static_cast<int>(KnownAccounts.size());
        const KnownAccount* knownAccount = isKnown ? &KnownAccounts[static_cast<std::size_t>(k - 1)] : nullptr;
        std::size_t province = 0;
        if (knownAccount)
            province = knownAccount->province;
        else if (k <= static_cast<int>(KnownAccounts.size() + provinces().size())) // every province has a dealer
            province = static_cast<std::size_t>(k) - KnownAccounts.size() - 1;
        else
            province = rng.weighted(provinceWeights);
        const Province& where = provinces()[province];
        const std::string district =
            knownAccount ? std::string(knownAccount->district) : std::string(rng.pick(where.districts));
        char kod[16];
        // For example, k = 7 gives "120.01.0007", whose last four digits later name its users.
        std::snprintf(kod, sizeof kod, "120.01.%04d", k);

        AccountFacts a;
        a.kod = kod;
        a.active = special[static_cast<std::size_t>(k)] != 1;
        a.blocked = special[static_cast<std::size_t>(k)] == 2;
        a.noCampaigns = knownAccount ? knownAccount->noCampaigns : special[static_cast<std::size_t>(k)] == 3;
        a.discount = knownAccount ? knownAccount->discount : Discounts[rng.weighted(DiscountWeights)];
        a.term = Terms[rng.below(Terms.size())];
        // Accounts 1 and 2 go to the known representative, and the others go round-robin: k = 3
        // gives index 2 and k = 9 gives index 0.
        a.representative = world.representatives[k <= 2 ? std::size_t{0} : static_cast<std::size_t>(k - 1) % RepresentativeCount];
        // Index 0, 1 or 2 for a big, middle or small dealer; it also picks the order weight of 8,
        // 3 or 1 and the ozelkod letter A, B or C.
        const std::size_t size = rng.weighted(std::array<int, 3>{10, 30, 60}); // big, middle, small dealers
        a.orderWeight = k == 1 ? 8 : std::array<int, 3>{8, 3, 1}[size];

        admin::AccountInput input;
        input.kod = a.kod;
        input.adi = knownAccount ? std::string(knownAccount->name) : firmName(rng);
        input.il = std::string(where.name);
        input.ilce = district;
        input.vergiNo = rng.digits(10);
        input.representative = a.representative;
        input.discount = a.discount;
        input.noCampaigns = a.noCampaigns;
        input.active = a.active;
        a.id = admin::createAccount(db, input);

        const std::string plate = twoDigits(province + 1);
        std::string address(rng.pick(std::span<const std::string_view>(Estates)));
        address += " " + std::to_string(rng.between(1, 40));
        address += ". Sokak No: " + std::to_string(rng.between(1, 120));
        const std::string mobilePrefix = "53" + rng.digits(1);
        // The statement is reused for every account, so it is reset before it is bound again.
        details.reset();
        details.bind(1, a.id).bind(2, personName(rng)).bind(3, address);
        details.bind(4, rng.chance(40) ? "Blok " + rng.code("A") : std::string());
        details.bind(5, phone(rng, where.areaCode));
        details.bind(6, rng.chance(40) ? phone(rng, where.areaCode) : std::string());
        details.bind(7, phone(rng, mobilePrefix));
        details.bind(8, rng.chance(30) ? phone(rng, where.areaCode) : std::string());
        details.bind(9, slug(input.adi) + std::to_string(k) + "@bayi.example");
        details.bind(10, (district == "Merkez" ? std::string(where.name) : district) + " V.D.");
        details.bind(11, std::string(1, "ABC"[size]));
        details.bind(12, Channels[rng.weighted(ChannelWeights)]);
        details.bind(13, "R" + plate);
        // 2500 and above gives FG1, 1000 to 2499 gives FG2, and anything lower gives FG3.
        details.bind(14, a.discount >= 2500 ? "FG1" : a.discount >= 1000 ? "FG2" : "FG3");
        details.bind(15, "RT-" + plate);
        details.bind(16, a.term).bind(17, std::array<std::int64_t, 3>{0, 7, 15}[rng.below(3)]);
        details.bind(18, std::array<std::int64_t, 3>{0, 6, 12}[rng.below(3)]).bind(19, a.blocked ? 1 : 0);
        details.run();

        // Brand discounts for about a tenth of the accounts, and for the first so that BAYI sees one.
        if (k == 1 || (!isKnown && rng.chance(10))) {
            const std::int64_t count = k == 1 ? 1 : rng.between(1, 3);
            for (std::int64_t i = 0; i < count; ++i) {
                const std::size_t brand = k == 1 ? FirstAccountBrand : rng.below(brands().size());
                // A brand that is drawn twice is skipped, so an account can end with fewer rows
                // than count.
                if (std::any_of(a.brandDiscounts.begin(), a.brandDiscounts.end(),
                                [&](const auto& d) { return d.first == brand; }))
                    continue;
                // Adds between -500 and +1000 in steps of 100 and clamps to 0 to 4000; a discount
                // of 3500 with +1000 gives 4000.
                const std::int64_t rate = std::clamp<std::int64_t>(a.discount + rng.between(-5, 10) * 100, 0, 4000);
                brandDiscount.reset();
                brandDiscount.bindAll(a.id, world.brandIds[brand], rate).run();
                a.brandDiscounts.emplace_back(brand, rate);
            }
        }
        world.accounts.push_back(std::move(a));
    }

    // Users: the known ones, then one generated dealer for every other account, type 4 where the
    // account has no campaigns, and dealer staff for some.
    world.accounts[0].dealer = known(KnownUsers[Bayi], world.accounts[0].id);
    known(KnownUsers[Personel], world.accounts[0].id);
    world.accounts[1].dealer = known(KnownUsers[Kampanyasiz], world.accounts[1].id);
    world.accounts[2].dealer = known(KnownUsers[Pasif], world.accounts[2].id);
    Rng users(UserStream);
    for (std::size_t i = KnownAccounts.size(); i < world.accounts.size(); ++i) {
        AccountFacts& a = world.accounts[i];
        // "120.01.0042" gives "0042", so the users are B0042 and, sometimes, P0042.
        const std::string digits = a.kod.substr(a.kod.size() - 4);
        const std::string owner = personName(users);
        a.dealer = user("B" + digits, owner, a.noCampaigns ? 4 : 0, a.id, GeneratedPassword, true);
        // About 5 percent of generated accounts also get a staff user of type 3.
        if (users.chance(5)) {
            const std::string staff = personName(users);
            user("P" + digits, staff, 3, a.id, GeneratedPassword, true);
        }
    }

    // Besides their own accounts, representatives serve a few of their colleagues'.
    for (std::size_t r = 0; r < world.representatives.size(); ++r)
        for (int added = 0; added < ExtraAssignments;) {
            // Redraws any account that the representative already owns; this ends only because
            // every representative owns fewer than all accounts.
            const AccountFacts& a = world.accounts[users.below(world.accounts.size())];
            if (a.representative == world.representatives[r])
                continue;
            admin::serveAccount(db, world.representatives[r], a.id);
            ++added;
        }

    // Every workstation is registered for each known user, but world.workstations keeps only the
    // first registration of each user.
    for (const std::string& computer : options.workstations)
        for (const KnownUser& k : KnownUsers) {
            const std::int64_t id = knownIds.at(k.name);
            const std::int64_t workstation = admin::registerWorkstation(db, computer, id);
            if (world.workstationOf(id) == 0)
                world.workstations.emplace_back(id, workstation);
        }
    t.commit();
}

} // namespace zelvan::server::demo
