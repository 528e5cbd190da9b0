/*
 * Range checks for basket arguments, each refusing through invalidArgument with the parameter's
 * name. All of them compare through within(), so NaN and infinities fall outside every range.
 */
#include "server/ops/basket/BasketArgs.h"

#include "server/dispatch/OpContext.h"

#include <algorithm>
#include <cmath>

namespace zelvan::server::basket {

namespace {

constexpr double MaxMoney = 10'000'000.00;
constexpr double MaxRate = 100;

// NaN fails every comparison, so it is refused here too.
bool within(double value, double low, double high)
{
    return value >= low && value <= high;
}

} // namespace

std::int64_t quantityArg(double value, std::string_view parameter)
{
    // Both tests are needed: 2.5 lies within 1 to 10,000 but fails the floor test, while 0 and
    // 10,001 fail the range test. A value that passes both makes the cast below exact.
    if (!within(value, 1, static_cast<double>(MaxQuantity)) || value != std::floor(value))
        invalidArgument(std::string(parameter));
    return static_cast<std::int64_t>(value);
}

void checkMoney(double value, std::string_view parameter)
{
    if (!within(value, 0, MaxMoney))
        invalidArgument(std::string(parameter));
}

void checkRate(double value, std::string_view parameter)
{
    if (!within(value, 0, MaxRate))
        invalidArgument(std::string(parameter));
}

} // namespace zelvan::server::basket
