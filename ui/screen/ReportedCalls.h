#pragma once
#include "remote/CallVariants.h"

#include <exception>

// Remote calls of the screens that run on the user-interface thread. A failure after the connection
// check (an error answer, a broken exchange, an answer the screen cannot read) is shown to the user
// instead of escaping into the event loop; a failed check has already shown its own message.
namespace zelvan {

// The server's own text for an error answer; the connection message for anything else; nothing for a
// refused session (the new login says it).
void showCallFailure(const std::exception& error);

template <class Call>
bool reportFailure(Call&& call)
{
    try {
        return call();
    } catch (const std::exception& e) {
        showCallFailure(e);
        return false;
    }
}

// Calls on the user-interface thread whose failure the user is told of: on `connection` (the main one,
// or a clone of it where the call must not use the main one), checked with the message on, closed after.
template <class Use>
bool callReported(Connection& connection, Use&& use)
{
    return reportFailure([&] { return callChecked(connection, use); });
}

} // namespace zelvan
