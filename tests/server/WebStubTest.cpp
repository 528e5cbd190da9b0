#include "server/web/Html.h"
#include "server/web/WebStub.h"
#include "tests/server/TestCertificate.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace zelvan {
namespace {

using server::WebStub;
using server::WebStubOptions;
using testing::TestCertificate;

// Tests append a query, or nothing, straight after this path to build payment URLs.
constexpr const char* paymentPath = "/onlineodemeyeni.aspx";

// Holds at most one running stub. Tests that start another one call stop on the first before
// calling startStub again.
class WebStubTest : public ::testing::Test {
protected:
    // Null until startStub runs; replaced on each later startStub.
    std::unique_ptr<WebStub> stub;
    // The port that start() reported; zero until a stub has started.
    std::uint16_t port = 0;

    // Forces the loopback address and port 0 over whatever the caller set, so the system picks a
    // free port and start() returns it. ASSERT_NE returns only from this helper, not from the
    // calling test.
    void startStub(WebStubOptions options = {})
    {
        options.address = "127.0.0.1";
        options.port = 0;
        stub = std::make_unique<WebStub>(std::move(options));
        port = stub->start();
        ASSERT_NE(port, 0);
    }

    // Sends paths exactly as written, so that the tests choose the percent-encoding.
    httplib::Client client() const
    {
        // A fresh client per call, so separate get() calls never share a connection.
        httplib::Client c("127.0.0.1", port);
        c.set_url_encode(false);
        // Five-second connect and read timeouts keep a stuck stub from stalling the whole suite.
        c.set_connection_timeout(5);
        c.set_read_timeout(5);
        return c;
    }

    httplib::Result get(const std::string& path, const httplib::Headers& headers = {}) const
    {
        return client().Get(path, headers);
    }
};

TEST_F(WebStubTest, IpPhpAnswersThePeerAddress)
{
    startStub();
    const auto res = get("/ip.php");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // The client connects from loopback, so the peer address is 127.0.0.1.
    EXPECT_EQ(res->body, "127.0.0.1");
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; charset=utf-8");
}

TEST_F(WebStubTest, ForwardedForIsIgnoredByDefault)
{
    startStub();
    // Without trustForwardedFor the header must have no effect on the answer.
    const auto res = get("/ip.php", {{"X-Forwarded-For", "203.0.113.7"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "127.0.0.1");
}

TEST_F(WebStubTest, ForwardedForIsHonouredWhenTrusted)
{
    WebStubOptions options;
    options.trustForwardedFor = true;
    startStub(options);

    const struct {
        const char* header;
        const char* answer;
    } cases[] = {
        {"203.0.113.7", "203.0.113.7"},
        {" 203.0.113.7 , 10.0.0.1, 10.0.0.2", "203.0.113.7"},
        {"2001:db8::1", "2001:db8::1"},
        {"::ffff:198.51.100.4", "198.51.100.4"},
        {"not an address, 10.0.0.1", "127.0.0.1"}, // a malformed first entry falls back to the peer
        {"203.0.113.7<b>", "127.0.0.1"},
    };
    for (const auto& c : cases) {
        const auto res = get("/ip.php", {{"X-Forwarded-For", c.header}});
        ASSERT_TRUE(res) << c.header;
        EXPECT_EQ(res->body, c.answer) << c.header;
    }
    // Once trusting is on, a request without the header still answers the real peer.
    const auto plain = get("/ip.php");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->body, "127.0.0.1");
}

TEST_F(WebStubTest, ZelvanTxtAnswersTheServerAddress)
{
    startStub();
    auto res = get("/zelvan.txt");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "127.0.0.1");
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; charset=utf-8");

    // The stub must stop before startStub replaces it with one that has a server address set.
    stub->stop();
    WebStubOptions options;
    options.serverAddress = "app.zelvan.example";
    startStub(options);
    res = get("/zelvan.txt");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "app.zelvan.example");
}

TEST_F(WebStubTest, IpAspAnswersOk)
{
    startStub();
    const auto res = get("/ip.asp");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "OK");
}

TEST_F(WebStubTest, HomePage)
{
    startStub();
    const auto res = get("/");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
    // rfind with position 0 only matches at the start, so this checks that the body begins with
    // the doctype.
    EXPECT_EQ(res->body.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(res->body.find("Zelvan Otomotiv Yedek Parça"), std::string::npos);
    // The home page's form must post to paymentPath.
    EXPECT_NE(res->body.find("action=\"/onlineodemeyeni.aspx\""), std::string::npos);
    EXPECT_EQ(res->body.find("<script"), std::string::npos);
}

TEST_F(WebStubTest, PaymentPageShowsTheAccount)
{
    startStub();
    const auto res = get(std::string(paymentPath) + "?carinosu=12345");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
    const std::string& body = res->body;
    EXPECT_NE(body.find("Online Ödeme"), std::string::npos);
    EXPECT_NE(body.find("Cari hesap no: <strong>12345</strong>"), std::string::npos);
    EXPECT_NE(body.find("<form"), std::string::npos);
    EXPECT_NE(body.find("Kart numarası"), std::string::npos);
    EXPECT_NE(body.find("Demo sayfası"), std::string::npos);
    // The card form sends nothing: no target, no named fields, and the page's policy forbids targets.
    const auto formStart = body.find("<form");
    // Limits the checks below to the form's own markup, so attributes elsewhere on the page don't
    // count.
    const std::string form = body.substr(formStart, body.find("</form>") - formStart);
    EXPECT_EQ(form.find("action="), std::string::npos);
    EXPECT_EQ(form.find(" name="), std::string::npos);
    EXPECT_EQ(form.find("type=\"submit\""), std::string::npos);
    // The header enforces in the browser what the markup checks above show.
    EXPECT_NE(res->get_header_value("Content-Security-Policy").find("form-action 'none'"), std::string::npos);
}

TEST_F(WebStubTest, PaymentPageTakesNineDigitsAndLeadingZeros)
{
    startStub();
    // Nine digits is the longest account number accepted.
    auto res = get(std::string(paymentPath) + "?carinosu=999999999");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(res->body.find("<strong>999999999</strong>"), std::string::npos);

    // Leading zeros are dropped before the number is shown, so 007 appears as 7. The extra dil
    // parameter does not cause a refusal.
    res = get(std::string(paymentPath) + "?carinosu=007&dil=tr");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(res->body.find("<strong>7</strong>"), std::string::npos);
}

// name becomes the test-name suffix through the lambda at the end of the instantiation, so each
// name must be unique and a valid gtest identifier.
struct BadAccount {
    const char* name;
    const char* query;
};

class WebStubBadAccountTest : public WebStubTest, public ::testing::WithParamInterface<BadAccount> {};

TEST_P(WebStubBadAccountTest, IsRefusedInTurkish)
{
    startStub();
    const auto res = get(std::string(paymentPath) + GetParam().query);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_NE(res->body.find("Geçersiz cari hesap numarası"), std::string::npos);
    // A body without any '<' proves that markup cases such as the encoded script tag are not
    // reflected.
    EXPECT_EQ(res->body.find("<"), std::string::npos); // the input is not echoed
}

// TenDigitsLeadingZero is refused although its value is below a billion, so the length limit
// counts written digits, not the value. Zero and all-zero inputs are refused after stripping
// zeros. The query reaches the server unencoded, so %2B, %00 and %D9%A3 are decoded there, not by
// the client.
INSTANTIATE_TEST_SUITE_P(WebStubBadAccounts, WebStubBadAccountTest,
                         ::testing::Values(BadAccount{"Missing", ""},
                                           BadAccount{"OtherName", "?carino=5"},
                                           BadAccount{"Empty", "?carinosu="},
                                           BadAccount{"Zero", "?carinosu=0"},
                                           BadAccount{"Zeros", "?carinosu=000000000"},
                                           BadAccount{"Negative", "?carinosu=-5"},
                                           BadAccount{"PlusSign", "?carinosu=%2B5"},
                                           BadAccount{"LeadingSpace", "?carinosu=+5"},
                                           BadAccount{"Fraction", "?carinosu=1.5"},
                                           BadAccount{"Exponent", "?carinosu=1e3"},
                                           BadAccount{"TrailingLetter", "?carinosu=12a"},
                                           BadAccount{"Letters", "?carinosu=abc"},
                                           BadAccount{"Hex", "?carinosu=0x1F"},
                                           BadAccount{"TenDigits", "?carinosu=1234567890"},
                                           BadAccount{"TenDigitsLeadingZero", "?carinosu=0123456789"},
                                           BadAccount{"Overflow", "?carinosu=99999999999999999999"},
                                           BadAccount{"NulByte", "?carinosu=1%00"},
                                           BadAccount{"ArabicIndicDigit", "?carinosu=%D9%A3"},
                                           BadAccount{"Markup", "?carinosu=%3Cscript%3E"},
                                           BadAccount{"Twice", "?carinosu=1&carinosu=2"}),
                         [](const ::testing::TestParamInfo<BadAccount>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(WebStubTest, UnknownPathIsNotFound)
{
    startStub();
    // Routes match only exactly: a trailing slash, different case, an extra segment or a suffix
    // all give 404.
    for (const char* path : {"/ip.php/", "/IP.PHP", "/index.html", "/onlineodemeyeni.aspx/x", "/zelvan.txt.bak"}) {
        const auto res = get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }
}

TEST_F(WebStubTest, NotFoundPageEscapesThePath)
{
    startStub();
    // The request carries encoded markup, quotes, an ampersand, an apostrophe and the control byte
    // %01.
    const auto res = get("/%3Cscript%3Ealert(%22x%22)%3C/script%3E&'%01");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
    // The decoded path comes back escaped. '<' becomes &lt;, '"' becomes &quot;, '&' becomes &amp;
    // and '\'' becomes &#39;. The control byte becomes the same three-byte replacement that
    // escapeHtml produces below.
    EXPECT_NE(res->body.find("/&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;&amp;&#39;\xEF\xBF\xBD"),
              std::string::npos);
    EXPECT_EQ(res->body.find("<script"), std::string::npos);
}

TEST_F(WebStubTest, HeadAnswersHeadersOnly)
{
    startStub();
    const auto res = client().Head("/ip.asp");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(res->body.empty());
    // HEAD keeps GET's Content-Length: 2 for "OK" while sending no body.
    EXPECT_EQ(res->get_header_value("Content-Length"), "2");

    const auto missing = client().Head("/nowhere");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

TEST_F(WebStubTest, OtherMethodsAreRefused)
{
    startStub();
    auto c = client();
    // /nowhere also gets 405 rather than 404, so the method is checked before the route is looked
    // up.
    for (const char* path : {"/", "/ip.php", "/nowhere"}) {
        const auto post = c.Post(path, "carinosu=5", "application/x-www-form-urlencoded");
        ASSERT_TRUE(post) << path;
        EXPECT_EQ(post->status, 405) << path;
        EXPECT_EQ(post->get_header_value("Allow"), "GET, HEAD") << path;
    }
    const auto del = c.Delete("/zelvan.txt");
    ASSERT_TRUE(del);
    EXPECT_EQ(del->status, 405);
}

TEST_F(WebStubTest, RefusalKeepsAKeptAliveConnectionInStep)
{
    startStub();
    auto c = client();
    c.set_keep_alive(true);
    // A 4000-byte body that the refusal never needs. If it were left unread on the kept-alive
    // connection, the following GET would be parsed from those bytes.
    const auto post = c.Post("/ip.asp", std::string(4000, 'x'), "text/plain");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
    const auto res = c.Get("/ip.asp");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "OK");
}

// What httplib::Client cannot send: a request exactly as written.
std::string exchange(std::uint16_t port, const std::string& request)
{
    // Any failure leaves the answer empty, which the caller's prefix check then reports.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return {};
    timeval timeout{5, 0};
    // Bounds each recv to five seconds, so a server that never closes still ends the read loop.
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 &&
        send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        // Reads until the server closes (0) or recv fails or times out (negative). The request
        // asks for Connection: close, so a close is expected.
        for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return answer;
}

TEST_F(WebStubTest, PostWithoutLengthIsRefusedAtOnce)
{
    startStub();
    const auto started = std::chrono::steady_clock::now();
    // A POST with no Content-Length must be answered without the server waiting for a body, hence
    // the two-second bound below.
    const std::string answer = exchange(port, "POST / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(answer.rfind("HTTP/1.1 405 ", 0), 0u) << answer;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

TEST_F(WebStubTest, LogLeavesOutTheQuery)
{
    startStub();
    ::testing::internal::CaptureStderr();
    get(std::string(paymentPath) + "?carinosu=424242&gizli=x");
    stub->stop(); // the line is written after the answer; stopping waits for it
    const std::string log = ::testing::internal::GetCapturedStderr();
    // The line has the form "web <peer> <method> <path> <status>". The query, with both its value
    // and the name of the second parameter, must be absent.
    EXPECT_NE(log.find("web 127.0.0.1 GET /onlineodemeyeni.aspx 200"), std::string::npos) << log;
    EXPECT_EQ(log.find("424242"), std::string::npos) << log;
    EXPECT_EQ(log.find("gizli"), std::string::npos) << log;
}

TEST_F(WebStubTest, PortInUseIsAnError)
{
    startStub();
    WebStubOptions options;
    options.address = "127.0.0.1";
    options.port = port;
    WebStub second(options);
    // A second stub bound to the same port fails with runtime_error from start(), and the first
    // stub keeps serving.
    EXPECT_THROW(second.start(), std::runtime_error);
    // The first one is unharmed.
    const auto res = get("/ip.asp");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

TEST_F(WebStubTest, StopTwiceAndStartAgain)
{
    startStub();
    stub->stop();
    // A second stop is harmless.
    stub->stop();
    // A restart binds a new port chosen by the system, so port must be refreshed before get() uses
    // it.
    port = stub->start();
    const auto res = get("/ip.asp");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "OK");
}

TEST_F(WebStubTest, ServesTlsWhenConfigured)
{
    const TestCertificate certificate;
    WebStubOptions options;
    options.tlsCertificateFile = certificate.certificateFile;
    options.tlsKeyFile = certificate.keyFile;
    startStub(options);
    // tls() reports true once both certificate and key files are set.
    EXPECT_TRUE(stub->tls());

    httplib::SSLClient secure("127.0.0.1", port);
    secure.enable_server_certificate_verification(false); // self-signed; the test is about the transport
    secure.set_connection_timeout(5);
    secure.set_read_timeout(5);
    const auto res = secure.Get("/ip.php");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "127.0.0.1");

    auto plain = client();
    plain.set_read_timeout(2);
    const auto refused = plain.Get("/ip.php");
    // A plain HTTP request to the TLS port must either fail or get a non-200 answer. The shorter
    // read timeout keeps this quick.
    EXPECT_TRUE(!refused || refused->status != 200);
}

TEST(WebStubTlsTest, BadTlsConfigurationIsAnError)
{
    WebStubOptions options;
    options.address = "127.0.0.1";
    options.port = 0;
    options.tlsCertificateFile = "/nonexistent/zelvan.crt";
    // A certificate without a key is refused as invalid_argument. With both paths set but
    // unreadable files, start() throws runtime_error instead.
    EXPECT_THROW(WebStub(options).start(), std::invalid_argument);

    options.tlsKeyFile = "/nonexistent/zelvan.key";
    EXPECT_THROW(WebStub(options).start(), std::runtime_error);
}

// HTML metacharacters become entities; tab and newline pass through. NUL, ESC and DEL each become
// one three-byte replacement sequence.
TEST(WebStubHtmlTest, EscapeHtml)
{
    using server::escapeHtml;
    EXPECT_EQ(escapeHtml(""), "");
    EXPECT_EQ(escapeHtml("Yedek Parça Ödeme"), "Yedek Parça Ödeme");
    EXPECT_EQ(escapeHtml("<a href=\"x\">'&'</a>"), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
    EXPECT_EQ(escapeHtml("a\tb\nc"), "a\tb\nc");
    EXPECT_EQ(escapeHtml(std::string("a\0b\x1b\x7f", 5)), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD");
    // Broken UTF-8: a lone continuation byte, a truncated sequence, an overlong '<', a surrogate.
    EXPECT_EQ(escapeHtml("\x80"), "\xEF\xBF\xBD");
    // A truncated lead byte becomes one replacement.
    EXPECT_EQ(escapeHtml("\xC3"), "\xEF\xBF\xBD");
    // Each byte of the overlong form is replaced separately, so no '<' can come out of it.
    EXPECT_EQ(escapeHtml("\xC0\xBC"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // The three surrogate bytes give three replacements.
    EXPECT_EQ(escapeHtml("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(escapeHtml("\xF0\x9F\x9A\x97"), "\xF0\x9F\x9A\x97"); // four-byte sequences pass
}

} // namespace
} // namespace zelvan
