// Both servers set their own TLS floor and suites, whatever the system's OpenSSL configuration allows,
// and a failed handshake ends its connection at once.
#include "server/net/Server.h"
#include "server/web/WebStub.h"
#include "tests/server/TestCertificate.h"

#include <asio.hpp>
#include <asio/ssl.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace zelvan {
namespace {

using testing::TestCertificate;

class NoOperations : public server::CallHandler {
public:
    std::unique_ptr<server::ConnectionContext> open(const Hello&, const std::string&) override { return nullptr; }
    server::Reply call(server::ConnectionContext&, const Call&) override { return {}; }
};

struct Offer {
    const char* name;
    int maxVersion;      // highest version the client offers
    const char* suites;  // TLS 1.2 suites the client offers (OpenSSL names), nullptr for its defaults
    bool accepted;
};

// What a client offering `offer` gets from the server on `port`: whether the handshake succeeded.
bool handshakes(std::uint16_t port, const Offer& offer)
{
    asio::io_context io;
    asio::ssl::context context(asio::ssl::context::tls_client);
    SSL_CTX* ctx = context.native_handle();
    // As permissive as a client can be, so that only the server's settings decide.
    SSL_CTX_set_security_level(ctx, 0);
    SSL_CTX_set_min_proto_version(ctx, TLS1_VERSION);
    SSL_CTX_set_max_proto_version(ctx, offer.maxVersion);
    if (offer.suites && SSL_CTX_set_cipher_list(ctx, offer.suites) != 1)
        throw std::runtime_error(std::string("the client's OpenSSL does not know ") + offer.suites);
    context.set_verify_mode(asio::ssl::verify_none); // self-signed; the test is about the protocol
    asio::ssl::stream<asio::ip::tcp::socket> stream(io, context);
    stream.next_layer().connect({asio::ip::make_address("127.0.0.1"), port});
    asio::error_code ec;
    stream.handshake(asio::ssl::stream_base::client, ec);
    return !ec;
}

// Which server: the application server or the web stub, each with TLS on the given certificate.
using Start = std::function<std::uint16_t(const TestCertificate&)>;

struct Servers {
    NoOperations handler;
    std::unique_ptr<server::Server> application;
    std::unique_ptr<server::WebStub> web;

    std::uint16_t startApplication(const TestCertificate& c)
    {
        server::ServerOptions o;
        o.address = "127.0.0.1";
        o.port = 0;
        o.tlsCertificateFile = c.certificateFile;
        o.tlsKeyFile = c.keyFile;
        application = std::make_unique<server::Server>(o, handler);
        return application->start();
    }
    std::uint16_t startWeb(const TestCertificate& c)
    {
        server::WebStubOptions o;
        o.address = "127.0.0.1";
        o.port = 0;
        o.tlsCertificateFile = c.certificateFile;
        o.tlsKeyFile = c.keyFile;
        web = std::make_unique<server::WebStub>(o);
        return web->start();
    }
};

class TlsPolicy : public ::testing::TestWithParam<bool> {
protected:
    std::uint16_t start(const TestCertificate& c)
    {
        return GetParam() ? servers_.startApplication(c) : servers_.startWeb(c);
    }
    Servers servers_;
};

TEST_P(TlsPolicy, OnlyTls12AndLaterWithForwardSecretAeadSuites)
{
    const TestCertificate certificate(TestCertificate::Key::Rsa); // an RSA key allows static RSA suites
    const std::uint16_t port = start(certificate);
    const Offer offers[] = {
        {"TLS 1.3", TLS1_3_VERSION, nullptr, true},
        {"TLS 1.2, ECDHE with AES-GCM", TLS1_2_VERSION, "ECDHE-RSA-AES128-GCM-SHA256", true},
        {"TLS 1.2, ECDHE with ChaCha20", TLS1_2_VERSION, "ECDHE-RSA-CHACHA20-POLY1305", true},
        {"TLS 1.2, static RSA with AES-GCM", TLS1_2_VERSION, "AES128-GCM-SHA256:AES256-GCM-SHA384", false},
        {"TLS 1.2, ECDHE with AES-CBC", TLS1_2_VERSION, "ECDHE-RSA-AES128-SHA256:ECDHE-RSA-AES256-SHA", false},
        {"TLS 1.1", TLS1_1_VERSION, "DEFAULT:@SECLEVEL=0", false},
        {"TLS 1.0", TLS1_VERSION, "DEFAULT:@SECLEVEL=0", false},
    };
    for (const Offer& offer : offers) {
        SCOPED_TRACE(offer.name);
        EXPECT_EQ(handshakes(port, offer), offer.accepted);
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, TlsPolicy, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "ApplicationServer" : "WebStub"; });

TEST(TlsHandshake, AFailedHandshakeClosesAtOnce)
{
    const TestCertificate certificate;
    Servers servers;
    const std::uint16_t port = servers.startApplication(certificate);
    ASSERT_EQ(servers.application->connectionCount(), 0u);

    asio::io_context io;
    asio::ip::tcp::socket raw(io);
    raw.connect({asio::ip::make_address("127.0.0.1"), port});
    asio::write(raw, asio::buffer(std::string("GET / HTTP/1.1\r\nHost: x\r\n\r\n")));
    // The handshake deadline is 15 s; the server must not wait for it after a failed handshake.
    raw.non_blocking(true);
    asio::error_code ec;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < giveUp) {
        char buffer[4096];
        raw.read_some(asio::buffer(buffer), ec);
        if (ec && ec != asio::error::would_block)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(ec == asio::error::eof || ec == asio::error::connection_reset) << ec.message();

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (servers.application->connectionCount() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(servers.application->connectionCount(), 0u);
}

} // namespace
} // namespace zelvan
