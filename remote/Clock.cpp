/*
 * Provides the process-wide clock. clock() returns an installed replacement when there is one and
 * the real sleeping clock otherwise. setClock swaps the replacement atomically and returns the
 * previous one, so a test can restore it.
 */
#include "remote/Clock.h"

#include <atomic>
#include <thread>

namespace zelvan {

namespace {

class SystemClock final : public Clock {
public:
    void sleepFor(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

SystemClock systemClock;
// Null means no replacement is installed, and clock() then falls back to systemClock.
std::atomic<Clock*> current{nullptr};

} // namespace

Clock& clock()
{
    Clock* c = current.load();
    return c ? *c : systemClock;
}

Clock* setClock(Clock* replacement) noexcept
{
    // The swap and the read of the old pointer happen as one step. Passing nullptr goes back to
    // the real clock.
    return current.exchange(replacement);
}

} // namespace zelvan
