/*
 * Holds one process-wide hook; reportSessionEnded passes the token and reason to it when a hook is
 * set and otherwise does nothing.
 */
#include "remote/SessionEnd.h"

#include "remote/Hook.h"

namespace zelvan {

namespace {

Hook<SessionEndedHook> sessionHook;

} // namespace

void setSessionEndedHook(SessionEndedHook hook)
{
    sessionHook.set(std::move(hook));
}

void reportSessionEnded(const std::string& token, const std::string& reason)
{
    if (const SessionEndedHook hook = sessionHook.get())
        hook(token, reason);
}

} // namespace zelvan
