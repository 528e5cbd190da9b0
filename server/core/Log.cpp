/*
 * Writes one time-stamped line to standard error, serialised by a function-local mutex.
 */
#include "server/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace zelvan::server {

void logLine(std::string_view text)
{
    static std::mutex mutex;
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    // The stamp is made before locking, so the lock covers only the write.
    std::lock_guard lock(mutex);
    // The precision prints exactly the view's bytes, since it need not end in a zero byte.
    std::fprintf(stderr, "%s %.*s\n", stamp, static_cast<int>(text.size()), text.data());
}

} // namespace zelvan::server
