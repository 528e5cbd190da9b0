#include "remote/ConnectionCheck.h"

#include "remote/Clock.h"
#include "remote/Connection.h"
#include "remote/RemoteError.h"

#include <mutex>

namespace zelvan {

namespace {

constexpr int MaxAttempts = 11;
constexpr std::chrono::milliseconds Pause{500};

std::mutex hookMutex;
ErrorMessageHook messageHook;

} // namespace

void setConnectionMessageHook(ErrorMessageHook hook)
{
    std::lock_guard lock(hookMutex);
    messageHook = std::move(hook);
}

bool BaglantiKontrol(Connection& connection, int messageFlag)
{
    connection.Close();
    for (int failures = 0; failures < MaxAttempts;) {
        try {
            connection.Open();
            return true;
        } catch (const SessionEndedError&) {
            throw; // no attempt can help
        } catch (const std::exception&) {
            connection.Close();
            ++failures;
            clock().sleepFor(Pause);
        }
    }
    if (messageFlag == 1) {
        ErrorMessageHook hook;
        {
            std::lock_guard lock(hookMutex);
            hook = messageHook;
        }
        if (hook)
            hook(ConnectionFailedText);
    }
    return false;
}

} // namespace zelvan
