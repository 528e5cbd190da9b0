#pragma once
#include "server/core/Clock.h"

#include <atomic>
#include <chrono>

namespace zelvan::testing {

// A clock that stands still until the test moves it on; it starts at the system's time. Read from the
// server's worker threads while the test thread moves it.
class ManualClock final : public server::Clock {
public:
    TimePoint now() const override { return TimePoint(TimePoint::duration(ticks_.load())); }
    void advance(std::chrono::seconds by)
    {
        ticks_ += std::chrono::duration_cast<TimePoint::duration>(by).count();
    }

private:
    std::atomic<TimePoint::rep> ticks_{std::chrono::system_clock::now().time_since_epoch().count()};
};

} // namespace zelvan::testing
