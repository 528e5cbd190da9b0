#pragma once
#include "server/auth/LoginThrottle.h"
#include "server/core/Clock.h"
#include "server/dispatch/Registry.h"
#include "server/dispatch/ServerSettings.h"
#include "server/net/CallHandler.h"
#include "server/storage/Storage.h"

namespace zelvan::server {

// The operations side of the server: authenticates each connection's handshake, then checks every
// call (operation, session, arguments) and runs it.
class Dispatcher : public CallHandler {
public:
    // Sessions and operations take the time from `clock`, which must outlive the dispatcher.
    Dispatcher(Storage& storage, ServerSettings settings, Registry registry, const Clock& clock = systemClock());

    std::unique_ptr<ConnectionContext> open(const Hello& hello, const std::string& peer) override;
    Reply call(ConnectionContext& context, const Call& call) override;

    LoginThrottle& throttle() noexcept { return throttle_; }

private:
    void passwordLogin(ConnectionState& state, const Credentials& credentials);
    void tokenLogin(ConnectionState& state, const std::string& token);
    void checkSession(ConnectionState& state);
    void markUsed(std::int64_t sessionId, const std::string& now);

    Storage& storage_;
    ServerSettings settings_;
    Registry registry_;
    const Clock& clock_;
    LoginThrottle throttle_;
    std::string dummyHash_;
};

} // namespace zelvan::server
