#pragma once
#include "remote/Frame.h"
#include "remote/IncomingStream.h"
#include "remote/Messages.h"
#include "remote/Transport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelvan {

// The connection component: connection settings as name=value parameters, the credentials or session
// token it presents, and one connection to the server that is opened and closed as a whole.
// Used by one thread at a time; background work uses a clone.
class Connection : private FrameSource {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    // Settings with their defaults; TLS and the time-outs are ours, the rest as the client always had them.
    Connection();
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // An independent, closed connection with a copy of every setting and of the authentication.
    std::unique_ptr<Connection> Clone() const;

    const Params& params() const noexcept { return params_; }
    std::string param(std::string_view name) const; // empty when absent
    void setParam(std::string_view name, std::string value);
    void removeParam(std::string_view name);

    // Name and password for the next opening (the login). A session token, once the server has issued
    // one, takes their place: the password is then forgotten.
    void setLogin(std::string user, std::string password);
    const std::string& sessionToken() const noexcept { return token_; }
    void setSessionToken(std::string token);
    bool hasCredentials() const noexcept { return !token_.empty() || !user_.empty(); }

    // Connects and performs the handshake; throws ConnectionError, SessionEndedError (a refused token)
    // or RemoteError (refused credentials).
    void Open();
    void Close() noexcept;
    bool Connected() const noexcept;

    // One remote call: sends the command with its input parameters and returns the answer. An answer
    // with a stream result leaves the stream's frames to be read through streamFrames().
    // Throws RemoteError for an error answer (SessionEndedError when the session is over),
    // ConnectionError or DecodeError for a broken exchange (after which the connection is closed).
    Answer call(std::string_view command, std::vector<WireValue> params);
    FrameSource& streamFrames() noexcept { return *this; }

private:
    Frame nextFrame() override;
    Frame readFrame();
    void drainStream();
    std::chrono::milliseconds timeoutParam(std::string_view name, int fallbackMs) const;
    // Closes, tells the session-ended hook and throws SessionEndedError.
    [[noreturn]] void sessionRefused(const ErrorReply& e);

    Params params_;
    std::string user_;
    std::string password_;
    std::string token_;
    Transport transport_;
    FrameReader reader_;
    std::uint64_t nextId_ = 1;
    bool streamOpen_ = false;
};

} // namespace zelvan
