#pragma once
#include "server/dispatch/Principal.h"
#include "server/ops/catalogue/Pricing.h"
#include "server/storage/Sqlite.h"

#include <cstdint>
#include <string_view>

// Prices and amounts of basket lines as the sepet table keeps them.
namespace zelvan::server::basket {

// What a line's amounts are computed from, with the flags kept beside them.
struct LinePrice {
    std::int64_t unitPrice = 0; // kuruş
    std::int64_t discount = 0;  // hundredths of a percent
    std::int64_t vatRate = 0;   // hundredths of a percent
    bool campaign = false;
    bool manual = false; // set by a representative; not re-priced
    friend bool operator==(const LinePrice&, const LinePrice&) = default;
};

// The price of a server-priced line: the customer price.
LinePrice serverPrice(const CustomerPrice& customer);

// The price a change by `who` gives a line. Dealers cannot set prices; a representative's price
// and discount make the line manually priced when either differs from the customer price by more
// than half a kuruş (or half a hundredth of a percent), else the line stays server-priced.
LinePrice chosenPrice(const Principal& who, const CustomerPrice& customer, double price, double discount);

// Writes quantity, price and amounts of a line. A non-empty `changedAt` also becomes the date of the
// line's last change; re-pricing passes none.
void writeLine(sqlite::Database& db, std::int64_t line, std::int64_t quantity, const LinePrice& price,
               std::string_view changedAt);

// Adds a new, unmarked line; returns its number.
std::int64_t insertLine(sqlite::Database& db, std::int32_t account, std::int64_t item, std::int64_t quantity,
                        const LinePrice& price, std::int64_t user, std::int64_t workstation, std::string_view now);

// Brings the server-priced lines of an account (only the marked ones when `markedOnly`) to the
// customer price of `today`, storing those that changed.
void repriceBasket(sqlite::Database& db, std::int32_t account, bool markedOnly, const std::string& today);

} // namespace zelvan::server::basket
