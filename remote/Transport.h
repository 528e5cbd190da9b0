#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace zelvan {

struct TlsOptions {
    bool enabled = false;
    std::string caFile;     // empty: the system's trusted certificates
    std::string serverName; // name the certificate must carry; empty: the host name
};

// One byte stream to the server, plain TCP or TLS, where every operation has a deadline.
// Failures throw ConnectionError.
class Transport {
public:
    Transport();
    ~Transport();
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    void connect(const std::string& host, const std::string& port, const TlsOptions& tls,
                 std::chrono::milliseconds timeout);
    void write(std::string_view bytes, std::chrono::milliseconds timeout);
    // Waits for at least one byte; returns how many were read into `into`.
    std::size_t readSome(char* into, std::size_t size, std::chrono::milliseconds timeout);
    void close() noexcept;
    bool isOpen() const noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zelvan
