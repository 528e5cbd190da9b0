#pragma once
#include <stdexcept>
#include <string>

namespace zelvan {

// The connection could not be opened, broke, timed out, or the peer spoke something else.
class ConnectionError : public std::runtime_error {
public:
    explicit ConnectionError(const std::string& what) : std::runtime_error(what) {}
};

// The server answered a call (or the handshake) with an error.
class RemoteError : public std::runtime_error {
public:
    RemoteError(std::string className, const std::string& message)
        : std::runtime_error(message), className_(std::move(className))
    {
    }
    const std::string& className() const noexcept { return className_; }

private:
    std::string className_;
};

// The server refused the session the connection presents, at the handshake or at a call (class
// EAuthentication): only a new login helps. The connection is closed.
class SessionEndedError : public RemoteError {
public:
    using RemoteError::RemoteError;
};

inline constexpr const char* SessionRefusedClass = "EAuthentication";

} // namespace zelvan
