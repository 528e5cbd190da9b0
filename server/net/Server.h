#pragma once
#include "server/net/CallHandler.h"
#include "server/net/ServerOptions.h"

#include <cstdint>
#include <memory>

namespace zelvan::server {

// The protocol front end: accepts connections (plain or TLS), runs the handshake and the calls of each
// connection as its own coroutine, and hands every call to the CallHandler on a worker pool, so that
// a slow call or a slow client never holds up the others.
class Server {
public:
    Server(ServerOptions options, CallHandler& handler);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds and starts the threads; returns the port actually bound (useful with port 0).
    std::uint16_t start();
    // Stops accepting, closes every connection and joins the threads.
    void stop();
    // Blocks until stop() or SIGINT / SIGTERM.
    void wait();
    std::size_t connectionCount() const noexcept;

    struct Impl; // opaque; public so the connection coroutines in Server.cpp can name it

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace zelvan::server
