#pragma once
#include <chrono>
#include <string>

namespace zelvan::server {

// The wall clock the server decides by (session idle time, today's prices, time stamps); tests put
// in one they move by hand.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;

    // now() in local time as the database keeps it: YYYY-MM-DDTHH:MM:SS.mmm
    std::string localNow() const;
    // Today as YYYY-MM-DD.
    std::string localToday() const;
};

// The system's clock.
const Clock& systemClock();

// The system clock's local time and day, for the tools that run outside the operations.
std::string localNow();
std::string localToday();

} // namespace zelvan::server
