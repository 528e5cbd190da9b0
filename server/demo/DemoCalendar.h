#pragma once
#include <chrono>
#include <string>
#include <string_view>

// Dates of the demo data, counted in days from the day of seeding.
namespace zelvan::server::demo {

using Day = std::chrono::sys_days;

Day parseDay(std::string_view yyyyMmDd);
// YYYY-MM-DD
std::string dayText(Day day);
// YYYY-MM-DDTHH:MM:SS.mmm, as the database keeps moments.
std::string momentText(Day day, int secondOfDay, int millisecond = 0);
// HH:MM:SS
std::string clockText(int secondOfDay);
int yearOf(Day day);
bool isSunday(Day day);

} // namespace zelvan::server::demo
