#pragma once
#include "records/TSonucBilgisi.h"
#include "remote/Connection.h"
#include "remote/ConnectionCheck.h"
#include "remote/TServerMethods1Client.h"

#include <exception>
#include <memory>

// The three ways screens wrap remote calls, so that none repeats the clone / check / proxy / release steps.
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

// Background loads and other self-contained calls: on a clone of `main`, checked with `messageFlag`.
// Returns false (the screen's failure) when the check fails or `use` or the call raises an error.
template <class Use>
bool callOnClone(const Connection& main, int messageFlag, Use&& use)
{
    const std::unique_ptr<Connection> clone = main.Clone();
    if (!BaglantiKontrol(*clone, messageFlag))
        return false;
    detail::CloseOnExit closer{*clone};
    try {
        TServerMethods1Client proxy(*clone);
        use(proxy);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Calls on the user-interface thread: on `connection` itself, checked with the message on. Returns
// false when the check failed; errors of the call reach the caller. The connection is closed after.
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
