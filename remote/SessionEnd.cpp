#include "remote/SessionEnd.h"

#include <mutex>

namespace zelvan {

namespace {

std::mutex hookMutex;
SessionEndedHook sessionHook;

} // namespace

void setSessionEndedHook(SessionEndedHook hook)
{
    std::lock_guard lock(hookMutex);
    sessionHook = std::move(hook);
}

void reportSessionEnded(const std::string& token, const std::string& reason)
{
    SessionEndedHook hook;
    {
        std::lock_guard lock(hookMutex);
        hook = sessionHook;
    }
    if (hook)
        hook(token, reason);
}

} // namespace zelvan
