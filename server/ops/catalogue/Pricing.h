#pragma once
#include "server/storage/Sqlite.h"

#include <cstdint>
#include <string>

namespace zelvan::server {

// The price of one item for one account on one day.
struct CustomerPrice {
    std::int64_t listPrice = 0;     // LISTEFIYAT1, kuruş
    bool campaign = false;          // K
    std::int64_t campaignPrice = 0; // KAMPFIYAT, 0 when none
    std::int64_t price = 0;         // FIYAT: campaign price when one counts, else the list price
    std::int64_t discount = 0;      // INDIRIM, hundredths of a percent; 0 on a campaign price
    std::int64_t vatRate = 0;       // KDV, hundredths of a percent
    std::int64_t netPrice = 0;      // NETFIYAT
    std::int64_t priceWithVat = 0;  // KDVDAHIL
};

// Computes customer prices: list price, the lowest running campaign price below it unless the account
// has no campaigns, the brand discount of the account or else its general discount.
class Pricing {
public:
    // `account` 0 prices for nobody in particular: list prices, no campaign, no discount.
    Pricing(sqlite::Database& db, std::int32_t account, std::string today);
    CustomerPrice price(std::int64_t item);

private:
    sqlite::Database& db_;
    std::int32_t account_;
    std::string today_;
    bool campaigns_ = false;
    std::int64_t generalDiscount_ = 0;
    sqlite::Statement item_;
    sqlite::Statement campaign_;
    sqlite::Statement brandDiscount_;
};

// The stock state 0–5 of an item from its quantities.
int stockState(std::int64_t onHand, std::int64_t onCustomerOrders, std::int64_t onTheWay, std::int64_t atSupplier,
               std::int64_t critical, bool madeToOrder);

} // namespace zelvan::server
