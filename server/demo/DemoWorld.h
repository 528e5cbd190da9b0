#pragma once
#include "server/demo/DemoCalendar.h"
#include "server/demo/DemoData.h"
#include "server/storage/Sqlite.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What the parts of the demo generator hand on to each other while they fill one database.
namespace zelvan::server::demo {

struct ItemFacts {
    std::int64_t id = 0;
    std::int64_t listPrice = 0; // kuruş
    std::int64_t vatRate = 0;   // hundredths of a percent
    std::size_t brand = 0;      // index into brands()
    std::size_t kind = 0;       // index into partKinds()
    bool active = true;
};

struct AccountFacts {
    std::int32_t id = 0;
    std::string kod;
    bool active = true;
    bool blocked = false;
    bool noCampaigns = false;
    std::int64_t discount = 0; // hundredths of a percent
    std::int64_t term = 30;    // vade_gun
    std::int64_t representative = 0;
    std::int64_t dealer = 0;   // the user who orders for it, 0 when it has none that may log in
    std::vector<std::pair<std::size_t, std::int64_t>> brandDiscounts; // brand index, rate
    int orderWeight = 1;       // share of the order history

    std::int64_t discountFor(std::size_t brand) const
    {
        for (const auto& [b, rate] : brandDiscounts)
            if (b == brand)
                return rate;
        return discount;
    }
};

struct CargoCompany {
    std::int64_t id = 0;
    std::int64_t type = 0; // kargo_turu
};

struct World {
    World(sqlite::Database& database, Day day, int second) : db(database), today(day), now(second) {}

    sqlite::Database& db;
    Day today;
    int now; // second of the day at seeding: nothing happens later than now
    std::vector<std::int64_t> brandIds; // marka.id by brand index
    std::vector<ItemFacts> items;
    std::vector<AccountFacts> accounts;
    std::vector<std::int64_t> representatives; // type 1, TEMSILCI first
    std::int64_t manager = 0;                  // the type-2 user
    std::vector<std::pair<std::int64_t, std::int64_t>> workstations; // user, its first workstation
    std::vector<std::int64_t> deliveryTypes;
    std::vector<CargoCompany> cargoCompanies;
    std::int64_t nextBasketLine = 1; // basket line numbers are never reused; order lines keep theirs

    std::int64_t workstationOf(std::int64_t user) const
    {
        for (const auto& [u, w] : workstations)
            if (u == user)
                return w;
        return 0;
    }
};

// The parts, in the order seedDemo runs them; each writes in its own transactions.
void writeBrands(World& world);
void writeCatalogue(World& world, std::int64_t count);
void writeCampaigns(World& world);
void writePeople(World& world, const DemoOptions& options);
void writeDelivery(World& world);
void writeHistory(World& world);
void writeBaskets(World& world);
void writeContent(World& world, const DemoOptions& options);

} // namespace zelvan::server::demo
