#pragma once
#include "remote/Clock.h"

#include <atomic>

namespace zelvan::testing {

// Counts the pauses of the connection check and the look-up instead of waiting.
class CountingClock : public Clock {
public:
    void sleepFor(std::chrono::milliseconds) override { ++pauses; }
    std::atomic<int> pauses{0};
};

} // namespace zelvan::testing
