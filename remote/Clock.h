#pragma once
#include <chrono>

namespace zelvan {

// Pauses go through a clock so that tests can replace waiting by counting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual void sleepFor(std::chrono::milliseconds duration) = 0;
};

// The clock in use (the real one unless a test installed another).
Clock& clock();
// Installs a clock for the process, or the real one again with nullptr. Returns the previous one.
Clock* setClock(Clock* replacement) noexcept;

} // namespace zelvan
