#pragma once
#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zelvan::testing {

// A TCP relay on loopback in front of a server port that forwards the server's bytes only up to a
// budget, so that a test can hold a transfer in the middle. The client's bytes always pass.
class PausingRelay {
public:
    static constexpr std::int64_t Unlimited = std::numeric_limits<std::int64_t>::max();

    explicit PausingRelay(std::uint16_t serverPort);
    ~PausingRelay();
    PausingRelay(const PausingRelay&) = delete;
    PausingRelay& operator=(const PausingRelay&) = delete;

    std::uint16_t port() const noexcept { return port_; }
    // From now on at most `bytes` more server bytes pass (in total over every connection).
    void allow(std::int64_t bytes);
    // Server bytes passed so far.
    std::int64_t forwarded() const noexcept { return forwarded_; }
    // Server bytes the budget still lets through.
    std::int64_t budget() const noexcept { return budget_; }
    // How many clients have closed their connection.
    int clientsClosed() const noexcept { return clientsClosed_; }
    // Every byte the clients sent so far, connections one after the other.
    std::string clientBytes() const;

private:
    void acceptLoop();
    void pump(int client);

    std::uint16_t serverPort_;
    std::uint16_t port_ = 0;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<std::int64_t> budget_{Unlimited};
    std::atomic<std::int64_t> forwarded_{0};
    std::atomic<int> clientsClosed_{0};
    mutable std::mutex mutex_;
    std::string clientBytes_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};

} // namespace zelvan::testing
