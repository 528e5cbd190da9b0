/*
 * Converts between std::chrono::sys_days and the texts the demo data stores. parseDay reads a
 * YYYY-MM-DD prefix and rejects impossible dates. dayText, clockText and momentText build day,
 * time and moment texts with snprintf, and momentText joins the other two.
 */
#include "server/demo/DemoCalendar.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace zelvan::server::demo {

namespace {

// Reads exactly `length` characters at `at` as a decimal int; a non-digit, or a number shorter
// than the field, throws. The caller checks that the text is long enough.
int field(std::string_view text, std::size_t at, std::size_t length)
{
    int value = 0;
    const char* begin = text.data() + at;
    const auto [end, error] = std::from_chars(begin, begin + length, value);
    if (error != std::errc() || end != begin + length)
        throw std::invalid_argument("not a date: " + std::string(text));
    return value;
}

} // namespace

// Only the first ten characters are read, so a day followed by a time is accepted and the time
// ignored. A 30th of February parses but fails ok() and throws.
Day parseDay(std::string_view text)
{
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        throw std::invalid_argument("not a date: " + std::string(text));
    const std::chrono::year_month_day date{std::chrono::year{field(text, 0, 4)},
                                           std::chrono::month{static_cast<unsigned>(field(text, 5, 2))},
                                           std::chrono::day{static_cast<unsigned>(field(text, 8, 2))}};
    if (!date.ok())
        throw std::invalid_argument("not a date: " + std::string(text));
    return Day{date};
}

std::string dayText(Day day)
{
    const std::chrono::year_month_day date{day};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

// There is no range check: 3725 gives 01:02:05, and 90000 gives 25:00:00.
std::string clockText(int secondOfDay)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);
    return text;
}

std::string momentText(Day day, int secondOfDay, int millisecond)
{
    char ms[8];
    // The millisecond is padded to three digits: 3725 and 7 end in "T01:02:05.007".
    std::snprintf(ms, sizeof ms, ".%03d", millisecond);
    return dayText(day) + "T" + clockText(secondOfDay) + ms;
}

int yearOf(Day day)
{
    return static_cast<int>(std::chrono::year_month_day{day}.year());
}

bool isSunday(Day day)
{
    return std::chrono::weekday{day} == std::chrono::Sunday;
}

} // namespace zelvan::server::demo
