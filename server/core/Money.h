#pragma once
#include <cmath>
#include <cstdint>

// Money in whole kuruş, rates in hundredths of a percent, as the database keeps them.
namespace zelvan::server::money {

// a / b rounded half away from zero, for a >= 0 and b > 0.
constexpr std::int64_t rha(std::int64_t a, std::int64_t b)
{
    return (a + b / 2) / b;
}

inline double lira(std::int64_t kurus)
{
    return static_cast<double>(kurus) / 100.0;
}

inline double percent(std::int64_t hundredths)
{
    return static_cast<double>(hundredths) / 100.0;
}

// A double from the wire in kuruş or hundredths: x * 100 rounded half away from zero.
inline std::int64_t hundredths(double x)
{
    return std::llround(x * 100.0);
}

// The amounts of one line (quantity q, unit price p, discount d, VAT v).
struct LineAmounts {
    std::int64_t netUnit;    // NETBIRIMFIYAT
    std::int64_t gross;      // TUTAR
    std::int64_t net;        // NETTUTAR
    std::int64_t discount;   // INDIRIMTUTAR
    std::int64_t vat;        // VERGITUTARI
    std::int64_t unitWithVat; // KDVDAHIL
};

constexpr std::int64_t netUnitPrice(std::int64_t p, std::int64_t d)
{
    return d > 0 ? p - rha(p * d, 10000) : p;
}

// The VAT of a line is its quantity times the VAT of one unit, so that the line's VAT-inclusive total is
// quantity × KDVDAHIL: the amount the item entry dialog shows, and what the totals add up.
constexpr LineAmounts lineAmounts(std::int64_t q, std::int64_t p, std::int64_t d, std::int64_t v)
{
    const std::int64_t n = netUnitPrice(p, d);
    const std::int64_t t = q * p;
    const std::int64_t m = q * n;
    const std::int64_t unitVat = rha(n * v, 10000);
    return {n, t, m, t - m, q * unitVat, n + unitVat};
}

} // namespace zelvan::server::money
