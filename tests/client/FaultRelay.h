#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zelvan::testing {

// A TCP relay on loopback in front of a server port, for the failure paths of the client. It reads the
// frames of both directions (docs/protocol.md) and passes them unchanged until a test injects a fault;
// a fault hits the calls of one operation, recognised by the command of the client's CALL frame.
// Besides, the server's bytes may be held at a budget, so that a test can stop a transfer in the middle.
class FaultRelay {
public:
    enum class Kind {
        Refuse,         // every new connection is closed at once, before a byte passes (no operation)
        ErrorAnswer,    // the call is answered here with an ERROR frame; the server never sees it
        DropAtCall,     // the connection is closed when the CALL arrives; the server never sees it
        DropInAnswer,   // the server's answer passes up to `bytes` (half of it when negative), then the
                        // connection is closed: within the RESULT frame, or within a stream's data
        TruncateStream, // a stream answer passes its RESULT, half of its bytes and a STREAM_END
        Garbage,        // the call is answered here with a RESULT frame whose payload is not JSON
        Stall,          // the server's answer is never passed on: the client has to give up
        Delay,          // the server's answer is held back for `delay`, then passes
    };
    struct Fault {
        Kind kind = Kind::Refuse;
        std::string operation; // without "TServerMethods1."
        std::string errorClass = "EServerError";
        std::string errorText = "Sunucuda bir hata oluştu";
        std::int64_t bytes = -1;
        std::chrono::milliseconds delay{0};
    };

    static constexpr std::int64_t Unlimited = std::numeric_limits<std::int64_t>::max();

    explicit FaultRelay(std::uint16_t serverPort);
    ~FaultRelay();
    FaultRelay(const FaultRelay&) = delete;
    FaultRelay& operator=(const FaultRelay&) = delete;

    std::uint16_t port() const noexcept { return port_; }

    // From now on `fault` hits every matching call (every connection for Refuse), until cleared.
    void inject(const Fault& fault);
    void clear();
    // Calls (connections for Refuse) the fault has hit since it was injected.
    int hits() const noexcept { return hits_; }
    // The operations the clients called through the relay, in the order their CALLs arrived.
    std::vector<std::string> operations() const;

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
    class Link;

    void acceptLoop();
    std::optional<Fault> faultFor(const std::string& operation);
    bool refusing();

    std::uint16_t serverPort_;
    std::uint16_t port_ = 0;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<std::int64_t> budget_{Unlimited};
    std::atomic<std::int64_t> forwarded_{0};
    std::atomic<int> clientsClosed_{0};
    std::atomic<int> hits_{0};
    mutable std::mutex mutex_;
    std::optional<Fault> fault_;
    std::vector<std::string> operations_;
    std::string clientBytes_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};

} // namespace zelvan::testing
