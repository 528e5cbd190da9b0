/*
 * Relays TCP connections from a loopback port it picks to the server's loopback port. Client bytes
 * pass freely and are recorded, while server bytes pass only as far as a budget allows. An
 * acceptor thread starts one pump thread per connection. The pumps share budget_, the counters and
 * clientBytes_, which is guarded by mutex_. allow sets the budget, and the destructor sets
 * stopping_, closes the listener and joins every thread.
 */
#include "tests/main/PausingRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace zelvan::testing {

namespace {

sockaddr_in loopback(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// send may take only part of the data, so it loops until all is sent. It gives false on an error
// or zero bytes, and MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
bool sendAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

} // namespace

PausingRelay::PausingRelay(std::uint16_t serverPort) : serverPort_(serverPort)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system choose a free port; getsockname then reads which one.
    sockaddr_in address = loopback(0);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener_, 16) != 0)
        throw std::runtime_error("relay: cannot listen");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

PausingRelay::~PausingRelay()
{
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    acceptor_.join();
    // No thread is added any more; the pumps end within one poll.
    for (std::thread& t : threads_)
        t.join();
}

// Replaces the budget rather than adding to it; the pumps see the new value at their next poll.
void PausingRelay::allow(std::int64_t bytes)
{
    budget_ = bytes;
}

std::string PausingRelay::clientBytes() const
{
    std::lock_guard lock(mutex_);
    return clientBytes_;
}

void PausingRelay::acceptLoop()
{
    for (;;) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 20 ms timeout lets the loop notice stopping_ even with no connection coming.
        if (::poll(&waiting, 1, 20) < 0 || stopping_)
            return;
        if ((waiting.revents & POLLIN) == 0)
            continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            return;
        std::lock_guard lock(mutex_);
        threads_.emplace_back([this, client] { pump(client); });
    }
}

void PausingRelay::pump(int client)
{
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(serverPort_);
    if (::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(server);
        ::close(client);
        return;
    }
    char buffer[4096];
    bool open = true;
    while (open && !stopping_) {
        // The server's side is read only while the budget lets bytes through.
        const std::int64_t left = budget_;
        // With no budget left, the server socket is not polled for input, so its bytes wait in the
        // socket.
        pollfd fds[2] = {{client, POLLIN, 0}, {server, static_cast<short>(left > 0 ? POLLIN : 0), 0}};
        if (::poll(fds, 2, 20) < 0)
            break;
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) {
                // The client closed or failed; counted, then both sockets are closed.
                ++clientsClosed_;
                break;
            }
            {
                std::lock_guard lock(mutex_);
                clientBytes_.append(buffer, static_cast<std::size_t>(got));
            }
            open = sendAll(server, buffer, static_cast<std::size_t>(got));
        }
        if (open && left > 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            // Reads no more than the budget allows: with 10 bytes left, at most 10 are read and
            // the budget drops to 0.
            const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(left, sizeof buffer));
            const ssize_t got = ::recv(server, buffer, want, 0);
            if (got <= 0)
                break;
            budget_ -= got;
            forwarded_ += got;
            open = sendAll(client, buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(server);
    ::close(client);
}

} // namespace zelvan::testing
