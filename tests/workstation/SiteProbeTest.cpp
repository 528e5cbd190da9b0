/*
 * Checks SiteErisimKontrol against local endpoints. Each test points clientSettings().website at a
 * loopback port, and the fixture restores the old value in TearDown. A stub web server must count
 * as reachable; a refused connection, a 503 answer, and a socket that accepts but never replies
 * must all count as unreachable.
 */
#include "workstation/SiteProbe.h"

#include "server/web/WebStub.h"
#include "workstation/ClientSettings.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace zelvan {
namespace {

// A loopback socket bound to a free port; listening or not.
class Socket {
public:
    explicit Socket(bool listening)
    {
        // Binding with port 0 lets the kernel choose a free port, which getsockname then reads
        // back into address.
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // Any failing step throws, so a test never runs against a port it does not hold.
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            (listening && listen(fd_, 4) != 0))
            throw std::runtime_error("no loopback socket");
        port_ = ntohs(address.sin_port);
    }
    ~Socket() { close(fd_); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    std::uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

class SiteProbeTest : public ::testing::Test {
protected:
    void TearDown() override { clientSettings().website = saved_; }
    void pointAt(std::uint16_t port) { clientSettings().website = "127.0.0.1:" + std::to_string(port); }

private:
    // saved_ is captured when the fixture is built, before the test changes the setting.
    std::string saved_ = clientSettings().website;
};

TEST_F(SiteProbeTest, AnsweringSiteIsReachable)
{
    server::WebStubOptions options;
    options.address = "127.0.0.1";
    options.port = 0;
    server::WebStub stub(options);
    // start() returns the port the stub listens on, which goes straight into the setting.
    pointAt(stub.start());
    EXPECT_TRUE(SiteErisimKontrol());
}

TEST_F(SiteProbeTest, RefusedConnectionIsUnreachable)
{
    const Socket bound(false); // bound but not listening: connections are refused
    pointAt(bound.port());
    EXPECT_FALSE(SiteErisimKontrol());
}

TEST_F(SiteProbeTest, ErrorStatusIsUnreachable)
{
    httplib::Server site;
    // httplib routes are regular expressions, so the dot is escaped. Only requests to /ip.asp
    // receive the 503.
    site.Get("/ip\\.asp", [](const httplib::Request&, httplib::Response& response) { response.status = 503; });
    const int port = site.bind_to_any_port("127.0.0.1"); // listening: requests wait until served
    std::thread serving([&] { site.listen_after_bind(); });
    pointAt(static_cast<std::uint16_t>(port));
    EXPECT_FALSE(SiteErisimKontrol());
    // stop() must come before join(), or listen_after_bind would never return.
    site.stop();
    serving.join();
}

TEST_F(SiteProbeTest, SilentSiteTimesOut)
{
    const Socket silent(true); // the kernel accepts the connection; nobody ever answers
    pointAt(silent.port());
    EXPECT_FALSE(SiteErisimKontrol());
}

} // namespace
} // namespace zelvan
