#pragma once
#include <atomic>

namespace zelvan {

// Steps handed to the user-interface thread travel through Qt's event queue, whose lock ThreadSanitizer
// cannot see (Qt is not built with it). The posting thread calls handOver() just before it queues the
// step, and the step calls takeOver() first: a release and an acquire that order, in the C++ memory
// model as the queue does in fact, what the poster wrote before what the step reads.
inline std::atomic<unsigned> uiHandovers{0};

inline void handOver() noexcept
{
    uiHandovers.fetch_add(1, std::memory_order_release);
}

inline void takeOver() noexcept
{
    (void)uiHandovers.load(std::memory_order_acquire);
}

} // namespace zelvan
