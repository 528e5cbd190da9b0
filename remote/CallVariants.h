#pragma once
#include "records/TSonucBilgisi.h"
#include "remote/Connection.h"
#include "remote/ConnectionCheck.h"
#include "remote/RemoteError.h"
#include "remote/TServerMethods1Client.h"

#include <exception>
#include <memory>
#include <string>

// The ways screens wrap remote calls, so that none repeats the check / proxy / release steps; the
// screens' reported variant is in ui/screen/ReportedCalls.h.
namespace zelvan {

// A fresh copy of the identity record for an operation, which consumes it.
inline Identity copyOf(const TSonucBilgisi& record)
{
    auto copy = std::make_unique<TSonucBilgisi>();
    copy->Kopyala(record);
    return copy;
}

namespace detail {
struct CloseOnExit {
    Connection& connection;
    ~CloseOnExit() { connection.Close(); }
};
} // namespace detail

// Why a quiet call failed, for callers that say more than the connection message.
struct CallFailure {
    std::string refusal;       // the server's text when it refused the call with an error answer
    bool sessionEnded = false; // the session is over: the new login tells the user, the caller says nothing
};

// Calls whose failure the caller handles itself (background loads, marks, the sign-off): on `own`, a
// connection the caller made for this (a clone of the main one, made on the user-interface thread for a
// worker), checked with `messageFlag`, closed after. Any failure, of the check or the call, is false,
// described in `failure` when one is given.
template <class Use>
bool callQuietly(Connection& own, int messageFlag, Use&& use, CallFailure* failure = nullptr)
{
    try {
        if (!BaglantiKontrol(own, messageFlag))
            return false;
        detail::CloseOnExit closer{own};
        TServerMethods1Client proxy(own);
        use(proxy);
        return true;
    } catch (const SessionEndedError&) {
        if (failure)
            failure->sessionEnded = true;
        return false;
    } catch (const RemoteError& e) {
        if (failure)
            failure->refusal = e.what();
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

// Calls on the user-interface thread: on `connection` itself, checked with the message on. Returns
// false when the check failed; errors of the call, and a refused session, reach the caller. The connection is closed after.
template <class Use>
bool callChecked(Connection& connection, Use&& use)
{
    if (!BaglantiKontrol(connection, 1))
        return false;
    detail::CloseOnExit closer{connection};
    TServerMethods1Client proxy(connection);
    use(proxy);
    return true;
}

// Modal windows: `connection` opened directly, once, without the check; every error reaches the caller.
template <class Use>
void callDirect(Connection& connection, Use&& use)
{
    connection.Open();
    detail::CloseOnExit closer{connection};
    TServerMethods1Client proxy(connection);
    use(proxy);
}

} // namespace zelvan
