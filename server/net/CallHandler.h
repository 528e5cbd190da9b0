#pragma once
#include "remote/Messages.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelvan::server {

// What one connection knows about its caller after the handshake.
class ConnectionContext {
public:
    virtual ~ConnectionContext() = default;
    // Token for the WELCOME answer; empty for a connection without a verified session.
    virtual std::string sessionToken() const = 0;
};

// The bytes of a stream result, produced as the front end sends them.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::int64_t size() const = 0;
    // Up to `capacity` further bytes; 0 at the end (a source may end early: the client notices).
    virtual std::size_t read(char* into, std::size_t capacity) = 0;
};

struct Reply {
    Answer answer;
    std::unique_ptr<ByteSource> stream; // set exactly when the result is a stream
};

// The operations side of the server. Both functions run on a worker thread and may block; they
// throw RemoteError for an answer the caller should see as an error.
class CallHandler {
public:
    virtual ~CallHandler() = default;
    virtual std::unique_ptr<ConnectionContext> open(const Hello& hello, const std::string& peer) = 0;
    virtual Reply call(ConnectionContext& context, const Call& call) = 0;
};

} // namespace zelvan::server
