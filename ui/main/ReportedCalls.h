#pragma once
#include "remote/CallVariants.h"

#include <exception>

// Remote calls of the screens that run on the user-interface thread. A failure after the connection
// check (an error answer, a broken exchange, an answer the screen cannot read) is shown to the user
// instead of escaping into the event loop; a failed check has already shown its own message.
namespace zelvan {

// The server's own text for an error answer; the connection message for anything else.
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

// On a clone of `main`, checked with the message on.
template <class Use>
bool loadOnClone(const Connection& main, Use&& use)
{
    const std::unique_ptr<Connection> clone = main.Clone();
    return reportFailure([&] { return callChecked(*clone, use); });
}

// On `connection` itself, checked with the message on.
template <class Use>
bool callReported(Connection& connection, Use&& use)
{
    return reportFailure([&] { return callChecked(connection, use); });
}

} // namespace zelvan
