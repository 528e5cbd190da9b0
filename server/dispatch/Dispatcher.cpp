/*
 * Authenticates each connection at the handshake and gates every later call. open builds a
 * ConnectionState and logs in by password, by session token, or leaves it anonymous. A password
 * login checks the throttle, verifies the stored hash, loads the principal and records a new
 * session; a token login revives a session still inside the idle limit. call re-checks any
 * session, resolves the command in both the registry and the operation table, checks access,
 * validates the arguments and runs the operation.
 */
#include "server/dispatch/Dispatcher.h"

#include "remote/Operations.h"
#include "remote/RemoteError.h"
#include "server/auth/PasswordHash.h"
#include "server/auth/SessionToken.h"
#include "server/core/Log.h"
#include "server/dispatch/Session.h"

namespace zelvan::server {

Dispatcher::Dispatcher(Storage& storage, ServerSettings settings, Registry registry, const Clock& clock)
    : storage_(storage), settings_(std::move(settings)), registry_(std::move(registry)), clock_(clock),
      dummyHash_(hashPassword("zelvan-dummy-password"))
{
}

std::unique_ptr<ConnectionContext> Dispatcher::open(const Hello& hello, const std::string& peer)
{
    auto state = std::make_unique<ConnectionState>();
    state->peer = peer;
    state->client = hello.client;
    switch (hello.credentials.kind) {
    // No credentials: the state keeps no principal and no session.
    case Credentials::Kind::None: break;
    case Credentials::Kind::Password: passwordLogin(*state, hello.credentials); break;
    case Credentials::Kind::Token: tokenLogin(*state, hello.credentials.token); break;
    }
    return state;
}

// A refused password leaves an anonymous connection: the client then reads the login answer of
// BuyukGetir, finds no name and password to match, and says so; a refused connection would
// instead look like a network failure to it.
void Dispatcher::passwordLogin(ConnectionState& state, const Credentials& c)
{
    // A throttled login returns before any lookup or verification and leaves the connection
    // anonymous.
    if (!throttle_.allowed(c.user, state.peer)) {
        logLine("login of " + c.user + " from " + state.peer + " refused: too many failures");
        return;
    }
    std::int64_t userId = 0;
    std::string hash = dummyHash_;
    {
        Storage::Lease r = storage_.reader();
        sqlite::Statement s(r.db(), "SELECT id, sifre_hash FROM kullanici WHERE adi = ?1");
        s.bind(1, c.user);
        if (s.step()) {
            userId = s.integer(0);
            hash = std::string(s.text(1));
        }
    }
    // An unknown name costs a verification too, so timing does not tell which names exist.
    const bool verified = verifyPassword(hash, c.password) && userId != 0;
    std::optional<Principal> principal;
    if (verified) {
        Storage::Lease r = storage_.reader();
        principal = sessions::loadPrincipal(r.db(), userId);
    }
    if (!principal) {
        // A correct password whose user has no loadable principal is kept as InactiveLogin and
        // still counts as a failure for the throttle.
        if (verified)
            state.inactiveLogin = ConnectionState::InactiveLogin{userId, c.user, c.password};
        throttle_.failed(c.user, state.peer);
        logLine("login of " + c.user + " from " + state.peer + " refused");
        return;
    }
    throttle_.succeeded(c.user);
    // The session row and son_giris are written under one transaction with the same timestamp and
    // committed together.
    const std::string token = newSessionToken();
    {
        Storage::Lease w = storage_.writer();
        sqlite::Transaction t(w.db());
        const std::string now = clock_.localNow();
        state.sessionId =
            sessions::create(w.db(), userId, token, state.peer, state.client, settings_.sessionMaxDays, now);
        sqlite::Statement last(w.db(), "UPDATE kullanici SET son_giris = ?2 WHERE id = ?1");
        last.bindAll(userId, now).run();
        t.commit();
    }
    state.principal = std::move(principal);
    state.token = token;
    state.typedPassword = c.password;
    logLine("login of " + c.user + " from " + state.peer);
}

namespace {

constexpr const char* SessionEndedMessage = "Oturum süresi doldu, lütfen yeniden giriş yapın.";

} // namespace

void Dispatcher::tokenLogin(ConnectionState& state, const std::string& token)
{
    // One timestamp serves both the lookup and any touch of the session.
    const std::string now = clock_.localNow();
    std::optional<sessions::Found> found;
    std::optional<Principal> principal;
    {
        Storage::Lease r = storage_.reader();
        found = sessions::find(r.db(), token, settings_.sessionIdleHours, now);
        if (found)
            principal = sessions::loadPrincipal(r.db(), found->userId);
    }
    // Unlike a refused password, a dead token fails the handshake with EAuthentication.
    if (!found || !principal)
        throw RemoteError("EAuthentication", SessionEndedMessage);
    // The writer lease is taken only when the lookup reports the last use as stale; otherwise a
    // reader suffices.
    if (found->lastUseStale)
        markUsed(found->id, now);
    state.principal = std::move(principal);
    state.sessionId = found->id;
    state.workstationId = found->workstationId;
    state.token = token;
}

void Dispatcher::markUsed(std::int64_t sessionId, const std::string& now)
{
    Storage::Lease w = storage_.writer();
    sessions::touch(w.db(), sessionId, now);
}

// A connection trusts its handshake only as long as the session lasts: sign-off on another
// connection, a disabled user, a new password and expiry all reach it at its next call.
void Dispatcher::checkSession(ConnectionState& state)
{
    const std::string now = clock_.localNow();
    // Starts as Ended so that only an explicit answer from sessions::standing keeps the session.
    sessions::Standing standing = sessions::Standing::Ended;
    {
        Storage::Lease r = storage_.reader();
        standing = sessions::standing(r.db(), state.sessionId, settings_.sessionIdleHours, now);
    }
    if (standing == sessions::Standing::OpenStale)
        markUsed(state.sessionId, now);
    if (standing != sessions::Standing::Ended)
        return;
    state.forgetSession();
    throw RemoteError("EAuthentication", SessionEndedMessage);
}

Reply Dispatcher::call(ConnectionContext& context, const Call& call)
{
    auto& state = static_cast<ConnectionState&>(context);
    // A connection without a session has nothing to re-check and goes straight to the operation
    // lookup.
    if (state.sessionId != 0)
        checkSession(state);
    // A command of another service is an unknown operation like any other, not a framing error.
    const std::string_view command = call.command;
    // A command without CommandPrefix gives an empty name, which finds no operation, and the error
    // then quotes the whole command.
    const std::string_view name = command.starts_with(CommandPrefix) ? command.substr(CommandPrefix.size()) : "";
    const RegisteredOperation* op = registry_.find(name);
    // The registry supplies the access level and the code to run; the operation table supplies the
    // signature Args checks against.
    const OperationSpec* spec = findOperation(name);
    if (!op || !spec)
        throw RemoteError("EUnknownOperation", "Bilinmeyen işlem: " + std::string(name.empty() ? command : name));
    // Anyone needs nothing, Verified needs a principal, LoggedIn needs loggedIn(); any other
    // access level is refused.
    const bool allowed = op->access == Access::Anyone || (op->access == Access::Verified && state.principal)
                      || (op->access == Access::LoggedIn && state.loggedIn());
    if (!allowed)
        throw RemoteError("ESessionRequired", "Oturum açılmamış. Lütfen giriş yapınız.");
    // Arguments are checked only after access, so a caller without a session never learns whether
    // its parameters were valid.
    const Args args(*spec, call.params);
    OpContext ctx(storage_, state, settings_, clock_);
    return op->run(ctx, args);
}

} // namespace zelvan::server
