#pragma once
#include "records/TSonucBilgisi.h"
#include "server/core/Clock.h"
#include "server/dispatch/ServerSettings.h"
#include "server/dispatch/Session.h"
#include "server/storage/Storage.h"

#include <cstdint>
#include <string>

namespace zelvan::server {


// Everything one operation may use: the storage, the caller's connection, the server's settings and
// the clock every time of the operation comes from.
class OpContext {
public:
    OpContext(Storage& store, ConnectionState& caller, const ServerSettings& serverSettings, const Clock& time)
        : storage(store), connection(caller), settings(serverSettings), clock(time)
    {
    }

    Storage& storage;
    ConnectionState& connection;
    const ServerSettings& settings;
    const Clock& clock;

    // The logged-in principal (the dispatcher has already refused calls without one).
    const Principal& principal() const;
    // The account argument checked against the session: EInvalidArguments for 0 or less,
    // EAccessDenied for an account the session may not work for.
    std::int32_t account(std::int32_t carino) const;
    // The account an identity-record argument names: its FCARINO, or for dealers without one the
    // home account; representatives must name one.
    std::int32_t accountOf(const TSonucBilgisi* record) const;
    // Refuses an identity record that names an account other than `carino`.
    void checkSameAccount(const TSonucBilgisi* record, std::int32_t carino) const;
};

// Error answers with the texts the operations document gives.
[[noreturn]] void invalidArgument(const std::string& parameter);
[[noreturn]] void invalidValue(const std::string& message);
[[noreturn]] void accessDenied(const std::string& message = "Bu işlem için yetkiniz yok.");
[[noreturn]] void recordDenied();

} // namespace zelvan::server
