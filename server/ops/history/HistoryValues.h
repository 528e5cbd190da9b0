#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "server/core/SearchText.h"

// Checks of argument values (operations.md 1.4); each refuses with EInvalidArguments
// "Geçersiz değer: " + the parameter's name.
namespace zelvan::server {

// A money argument in kuruş: finite, 0 to 10,000,000.00.
std::int64_t moneyArgument(double x, const std::string& parameter);
// A rate argument in hundredths of a percent: 0 to 100.
std::int64_t rateArgument(double x, const std::string& parameter);
// A quantity argument: a whole number from 1 to 10,000.
std::int64_t quantityArgument(double x, const std::string& parameter);
// A day-number argument as the date YYYY-MM-DD of its whole part (1900-01-01 to 9999-12-31).
std::string dateArgument(double dayNumber, const std::string& parameter);

} // namespace zelvan::server
