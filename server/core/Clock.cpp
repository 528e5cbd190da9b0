/*
 * Supplies the system's Clock and formats time points as local-time text; the free functions all
 * go through one static SystemClock.
 */
#include "server/core/Clock.h"

#include <cstdio>
#include <ctime>

namespace zelvan::server {

namespace {

class SystemClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
};

// YYYY-MM-DDTHH:MM:SS.mmm in local time
std::string localTimestamp(Clock::TimePoint t)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    // The remainder of the milliseconds since the epoch is the fraction; 1234 ms gives ".234".
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
    std::tm local{};
    // localtime_r writes into the local struct instead of a shared static one.
    localtime_r(&seconds, &local);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    // The fraction goes right after the 19 characters strftime wrote; 23 characters fit in 32.
    std::snprintf(text + n, sizeof text - n, ".%03d", static_cast<int>(ms));
    return text;
}

} // namespace

std::string Clock::localNow() const
{
    return localTimestamp(now());
}

std::string Clock::localToday() const
{
    // The first 10 characters of YYYY-MM-DDTHH:MM:SS.mmm are the day.
    return localNow().substr(0, 10);
}

const Clock& systemClock()
{
    // Built on first use and shared by every later call.
    static const SystemClock clock;
    return clock;
}

std::string localNow()
{
    return systemClock().localNow();
}

std::string localToday()
{
    return systemClock().localToday();
}

} // namespace zelvan::server
