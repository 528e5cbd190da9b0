/*
 * Implements the connection check: BaglantiKontrol closes the connection, then retries Open with
 * pauses through the replaceable clock. When every attempt fails, it can show ConnectionFailedText
 * through a hook the user interface installs. The hook is stored in a Hook object and read once,
 * only at the point of failure.
 */
#include "remote/ConnectionCheck.h"

#include "remote/Clock.h"
#include "remote/Connection.h"
#include "remote/Hook.h"
#include "remote/RemoteError.h"

namespace zelvan {

namespace {

constexpr int MaxAttempts = 11;
constexpr std::chrono::milliseconds Pause{500};

Hook<ErrorMessageHook> messageHook;

} // namespace

void setConnectionMessageHook(ErrorMessageHook hook)
{
    messageHook.set(std::move(hook));
}

bool BaglantiKontrol(Connection& connection, int messageFlag)
{
    connection.Close();
    // Only a failed Open counts, and each failure is followed by a 500 ms pause, the eleventh
    // included. Giving up therefore takes 11 attempts and 5.5 s of pauses plus the connect times.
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
    // Only a flag of exactly 1 shows the message, and only if a hook has been installed.
    if (messageFlag == 1)
        if (const ErrorMessageHook hook = messageHook.get())
            hook(ConnectionFailedText);
    return false;
}

} // namespace zelvan
