#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zelvan::server {

struct ServerOptions {
    std::string address = "0.0.0.0"; // every interface: a production server is reached from other machines
    std::uint16_t port = 9090;
    int networkThreads = 2;
    int workerThreads = 8;
    std::string tlsCertificateFile; // PEM chain; TLS is on when set
    std::string tlsKeyFile;
    std::uint32_t maxCallBytes = 1024 * 1024;    // calls are small; answers may use the full frame limit
    std::size_t maxConnections = 2000;
    // One address (a shop or an office behind one router) cannot take more than this many of them.
    std::size_t maxConnectionsPerPeer = 500;
    std::size_t streamChunkBytes = 64 * 1024;
    std::chrono::seconds handshakeTimeout{15};
    std::chrono::seconds idleTimeout{300};
    std::chrono::seconds writeTimeout{60};
};

} // namespace zelvan::server
