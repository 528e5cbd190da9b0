#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Checks of the values the basket and ordering operations receive; each refuses with
// EInvalidArguments "Geçersiz değer: " + the parameter's name.
namespace zelvan::server::basket {

constexpr std::int64_t MaxQuantity = 10'000;

// A quantity: a whole number from 1 to MaxQuantity.
std::int64_t quantityArg(double value, std::string_view parameter);
// An amount of money: finite, 0 to 10,000,000.00.
void checkMoney(double value, std::string_view parameter);
// A rate in percent: finite, 0 to 100.
void checkRate(double value, std::string_view parameter);

} // namespace zelvan::server::basket
