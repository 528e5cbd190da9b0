#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace zelvan::server {

struct WebStubOptions {
    std::string address = "0.0.0.0";
    std::uint16_t port = 8080;               // 0: any free port
    std::string serverAddress = "127.0.0.1"; // what /zelvan.txt answers: where the application server is
    // Answer the first X-Forwarded-For address instead of the peer's. Only behind our own reverse proxy:
    // anyone else can put any address in that header.
    bool trustForwardedFor = false;
    std::string tlsCertificateFile; // PEM chain; TLS is on when this and the key are set
    std::string tlsKeyFile;
};

// Stands in for the two outside web sites the client talks to, for local runs and tests: the address
// look-up service (/ip.php, /zelvan.txt) and the company web site (/ip.asp, /onlineodemeyeni.aspx, /).
// Serves GET and HEAD only.
class WebStub {
public:
    explicit WebStub(WebStubOptions options);
    ~WebStub();
    WebStub(const WebStub&) = delete;
    WebStub& operator=(const WebStub&) = delete;

    // Binds and serves on a background thread; returns the port actually bound (useful with port 0).
    // Throws std::invalid_argument for half a TLS configuration and std::runtime_error when the
    // certificate or key does not load or the address cannot be bound.
    std::uint16_t start();
    // Closes the listening socket, finishes the requests in progress and joins the threads.
    void stop();
    bool tls() const noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zelvan::server
