/*
 * Converts between text dates and day numbers, whose whole part counts days from 1899-12-30 and
 * whose fraction is the time of day. Parsing checks each fixed position and digit, then lets
 * std::chrono validate the calendar date. Formatting splits a day number into a calendar date and
 * milliseconds of the day. Parsers return nullopt on any bad text, while formatters throw
 * EncodeError for a day number out of range.
 */
#include "remote/WireDate.h"

#include "records/DecodeError.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace zelvan {

namespace {

using namespace std::chrono;

constexpr long long MsPerDay = 86'400'000;
// 1899-12-30 counted from the Unix epoch.
constexpr long long EpochOffsetDays = -25'569;

// Reads exactly count decimal digits starting at from; the caller must make sure the text is long
// enough. Any non-digit gives nullopt.
std::optional<unsigned> digits(std::string_view text, std::size_t from, std::size_t count) noexcept
{
    unsigned v = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    return v;
}

std::optional<long long> parseDays(std::string_view text) noexcept
{
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto y = digits(text, 0, 4);
    const auto m = digits(text, 5, 2);
    const auto d = digits(text, 8, 2);
    if (!y || !m || !d || *y == 0)
        return std::nullopt;
    const year_month_day ymd{year{static_cast<int>(*y)}, month{*m}, day{*d}};
    // ok() rejects dates such as 2023-02-30 that pass the digit checks.
    if (!ymd.ok())
        return std::nullopt;
    // sys_days counts from 1970-01-01, and subtracting the negative offset moves the origin, so
    // 1970-01-01 gives 25569 and 1899-12-30 gives 0.
    return sys_days(ymd).time_since_epoch().count() - EpochOffsetDays;
}

struct Split {
    year_month_day ymd;
    long long msOfDay;
};

Split split(double dayNumber)
{
    // Non-finite values and values outside the fixed bounds throw before any conversion to long
    // long.
    if (!std::isfinite(dayNumber) || dayNumber < -693'593.0 || dayNumber > 2'958'466.0)
        throw EncodeError("date out of range");
    const long long totalMs = std::llround(dayNumber * static_cast<double>(MsPerDay));
    long long days = totalMs / MsPerDay;
    long long ms = totalMs % MsPerDay;
    // Division truncates toward zero, so a negative remainder is moved into the previous day. For
    // -0.25, totalMs is -21,600,000, giving days 0 and ms -21,600,000, which is corrected to day
    // -1 and 64,800,000 ms, that is 1899-12-29 18:00.
    if (ms < 0) {
        ms += MsPerDay;
        --days;
    }
    const sys_days sd{std::chrono::days{days + EpochOffsetDays}};
    return {year_month_day{sd}, ms};
}

} // namespace

std::string formatDate(double dayNumber)
{
    // Flooring first drops the time, so rounding to whole milliseconds cannot carry a late
    // fraction into the next day.
    const Split s = split(std::floor(dayNumber));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(s.ymd.year()),
                  static_cast<unsigned>(s.ymd.month()), static_cast<unsigned>(s.ymd.day()));
    return buf;
}

std::string formatDateTime(double dayNumber)
{
    const Split s = split(dayNumber);
    const long long ms = s.msOfDay;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%03lld", static_cast<int>(s.ymd.year()),
                  static_cast<unsigned>(s.ymd.month()), static_cast<unsigned>(s.ymd.day()), ms / 3'600'000,
                  ms / 60'000 % 60, ms / 1000 % 60, ms % 1000);
    return buf;
}

std::optional<double> parseDate(std::string_view text) noexcept
{
    if (text.size() != 10)
        return std::nullopt;
    const auto days = parseDays(text);
    if (!days)
        return std::nullopt;
    return static_cast<double>(*days);
}

std::optional<double> parseDateTime(std::string_view text) noexcept
{
    if (text.size() != 23 || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != '.')
        return std::nullopt;
    const auto days = parseDays(text.substr(0, 10));
    const auto h = digits(text, 11, 2);
    const auto mi = digits(text, 14, 2);
    const auto s = digits(text, 17, 2);
    const auto ms = digits(text, 20, 3);
    if (!days || !h || !mi || !s || !ms || *h > 23 || *mi > 59 || *s > 59)
        return std::nullopt;
    // For "1899-12-30T12:00:00.000", days is 0 and msOfDay is 43,200,000, which gives 0.5.
    const long long msOfDay = ((*h * 60LL + *mi) * 60 + *s) * 1000 + *ms;
    return static_cast<double>(*days) + static_cast<double>(msOfDay) / static_cast<double>(MsPerDay);
}

} // namespace zelvan
