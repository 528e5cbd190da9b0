/*
 * Turns double arguments into checked integer or date values; each check calls invalidArgument
 * with the parameter's name on a non-finite or out-of-range value before converting.
 */
#include "server/ops/history/HistoryValues.h"

#include "remote/WireDate.h"
#include "server/core/Money.h"
#include "server/dispatch/OpContext.h"

#include <cmath>

namespace zelvan::server {

namespace {

constexpr double MaxMoney = 10'000'000.00;
constexpr double MaxQuantity = 10'000;
constexpr double FirstDay = 2;       // 1900-01-01
constexpr double LastDay = 2958465;  // 9999-12-31

} // namespace

std::int64_t moneyArgument(double x, const std::string& parameter)
{
    if (!std::isfinite(x) || x < 0 || x > MaxMoney)
        invalidArgument(parameter);
    return money::hundredths(x);
}

std::int64_t rateArgument(double x, const std::string& parameter)
{
    if (!std::isfinite(x) || x < 0 || x > 100)
        invalidArgument(parameter);
    return money::hundredths(x);
}

std::int64_t quantityArgument(double x, const std::string& parameter)
{
    // Fractions are refused, not rounded: 2.5 and 0 fail, while 3.0 gives 3.
    if (!std::isfinite(x) || x != std::floor(x) || x < 1 || x > MaxQuantity)
        invalidArgument(parameter);
    return static_cast<std::int64_t>(x);
}

std::string dateArgument(double dayNumber, const std::string& parameter)
{
    if (!std::isfinite(dayNumber))
        invalidArgument(parameter);
    // The range is checked after flooring, so 2.9 passes as day 2 and 1.5 fails as day 1.
    const double day = std::floor(dayNumber);
    if (day < FirstDay || day > LastDay)
        invalidArgument(parameter);
    return formatDate(day);
}

} // namespace zelvan::server
