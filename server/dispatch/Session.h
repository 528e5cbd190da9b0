#pragma once
#include "server/dispatch/Principal.h"
#include "server/net/CallHandler.h"
#include "server/storage/Sqlite.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zelvan::server {

// What one connection holds after its handshake.
class ConnectionState : public ConnectionContext {
public:
    std::string peer;
    std::string client;
    std::optional<Principal> principal; // set for a verified session
    std::int64_t sessionId = 0;
    std::string token;
    std::int64_t workstationId = 0; // set once BuyukGetir has bound the session to a workstation
    // The password of this connection's verified password handshake, so that BuyukGetir can echo it;
    // held in memory for the connection only, never stored or logged.
    std::string typedPassword;
    // A right name and password of a user who is not active: no session, but BuyukGetir tells the
    // login so, which then refuses with its own message after remembering the name.
    struct InactiveLogin {
        std::int64_t userId = 0;
        std::string userName;
        std::string typedPassword;
    };
    std::optional<InactiveLogin> inactiveLogin;

    std::string sessionToken() const override { return token; }
    bool loggedIn() const noexcept { return principal && workstationId != 0; }
    // The connection goes on without a session.
    void forgetSession()
    {
        principal.reset();
        sessionId = 0;
        workstationId = 0;
        token.clear();
        typedPassword.clear();
    }
};

// Sessions and principals in the database.
namespace sessions {

// The principal of an active user, or nothing.
std::optional<Principal> loadPrincipal(sqlite::Database& db, std::int64_t userId);
// Times are the clock's local time as the database keeps it (Clock::localNow()).

// Creates a session and returns its id; `token` is stored only as its digest.
std::int64_t create(sqlite::Database& db, std::int64_t userId, const std::string& token, const std::string& peer,
                    const std::string& client, int maxDays, const std::string& now);
struct Found {
    std::int64_t id;
    std::int64_t userId;
    std::int64_t workstationId;
    bool lastUseStale; // its last use is to be marked now (touch)
};
// An open, unexpired session of an active user for the token.
std::optional<Found> find(sqlite::Database& db, const std::string& token, int idleHours, const std::string& now);
// Whether a session found at a connection's handshake is still open at one of its later calls.
enum class Standing {
    Open,      // and its last use was marked within the last minute
    OpenStale, // open; its last use should be marked now
    Ended,     // signed off, revoked, past its end or idle time, or its user is no longer active
};
Standing standing(sqlite::Database& db, std::int64_t sessionId, int idleHours, const std::string& now);
// Marks the session as used at `now`.
void touch(sqlite::Database& db, std::int64_t sessionId, const std::string& now);
void bindWorkstation(sqlite::Database& db, std::int64_t sessionId, std::int64_t workstationId);
void close(sqlite::Database& db, std::int64_t sessionId, const std::string& now);

} // namespace sessions

} // namespace zelvan::server
