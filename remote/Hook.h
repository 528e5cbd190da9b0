#pragma once
#include <mutex>
#include <utility>

namespace zelvan {

// A process-wide hook that the user interface installs and any thread calls: callers take a copy under
// the lock and call it outside, so a hook may itself wait for the user-interface thread.
template <class Function>
class Hook {
public:
    void set(Function function)
    {
        std::lock_guard lock(mutex_);
        function_ = std::move(function);
    }
    Function get() const
    {
        std::lock_guard lock(mutex_);
        return function_;
    }

private:
    mutable std::mutex mutex_;
    Function function_;
};

} // namespace zelvan
