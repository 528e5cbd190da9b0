#include "server/web/WebStub.h"

#include "server/core/Log.h"
#include "server/net/TlsPolicy.h"
#include "server/web/Pages.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace zelvan::server {

namespace {

const std::string textType = "text/plain; charset=utf-8";
const std::string htmlType = "text/html; charset=utf-8";

// Inline styles only: no scripts, images or frames. The card form may go nowhere; the home page's form
// only to this site.
const std::string pagePolicy =
    "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; base-uri 'none'";
const std::string paymentPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; form-action 'none'; base-uri 'none'";

bool isIpAddress(const std::string& text)
{
    in6_addr buffer{};
    return inet_pton(AF_INET, text.c_str(), &buffer) == 1 || inet_pton(AF_INET6, text.c_str(), &buffer) == 1;
}

// A dual-stack socket reports IPv4 callers as ::ffff:a.b.c.d; the look-up service answers the plain form.
std::string plainAddress(std::string address)
{
    constexpr std::string_view mapped = "::ffff:";
    if (address.size() > mapped.size() && address.compare(0, mapped.size(), mapped) == 0 &&
        address.find('.') != std::string::npos)
        address.erase(0, mapped.size());
    return address;
}

std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

std::string callerAddress(const httplib::Request& request, bool trustForwardedFor)
{
    if (trustForwardedFor && request.has_header("X-Forwarded-For")) {
        // The first entry is the client as our proxy saw it; later ones are proxies on the way.
        const std::string header = request.get_header_value("X-Forwarded-For");
        std::string first = trimmed(std::string_view(header).substr(0, header.find(',')));
        if (isIpAddress(first))
            return plainAddress(std::move(first));
    }
    return plainAddress(request.remote_addr);
}

// What the client sends as a customer account: 1 to 9 ASCII digits, not zero.
std::optional<std::uint32_t> accountNumber(const httplib::Request& request)
{
    if (request.get_param_value_count("carinosu") != 1)
        return std::nullopt;
    const std::string text = request.get_param_value("carinosu");
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (value == 0)
        return std::nullopt;
    return value;
}

// The path arrives percent-decoded from the caller: keep control characters and bulk out of the log.
std::string loggable(std::string_view text)
{
    constexpr std::size_t limit = 200;
    std::string out;
    for (const char c : text.substr(0, limit)) {
        const auto byte = static_cast<unsigned char>(c);
        out += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    if (text.size() > limit)
        out += "...";
    return out;
}

void html(httplib::Response& response, const std::string& body, const std::string& policy)
{
    response.set_header("Content-Security-Policy", policy);
    response.set_content(body, htmlType);
}

void routes(httplib::Server& http, const WebStubOptions& options)
{
    const bool trust = options.trustForwardedFor;
    http.Get("/ip\\.php", [trust](const httplib::Request& request, httplib::Response& response) {
        response.set_content(callerAddress(request, trust), textType);
    });
    http.Get("/zelvan\\.txt", [address = options.serverAddress](const httplib::Request&, httplib::Response& response) {
        response.set_content(address, textType);
    });
    // The client only looks at whether this answers.
    http.Get("/ip\\.asp", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("OK", textType);
    });
    http.Get("/onlineodemeyeni\\.aspx", [](const httplib::Request& request, httplib::Response& response) {
        const auto account = accountNumber(request);
        if (!account) {
            response.status = 400;
            response.set_content("Geçersiz cari hesap numarası: 1 ile 9 hane arasında, sıfırdan büyük bir sayı "
                                 "olmalıdır.",
                                 textType);
            return;
        }
        html(response, paymentPage(*account), paymentPolicy);
    });
    http.Get("/", [](const httplib::Request&, httplib::Response& response) {
        html(response, homePage(), pagePolicy);
    });

    const auto refuse = [](const httplib::Request&, httplib::Response& response) {
        response.status = 405;
        response.set_header("Allow", "GET, HEAD");
    };
    // httplib waits for a body until the read timeout when a POST carries no length; a request
    // without body framing has none, so it is refused at once. Requests with a body go on to the
    // handlers below, which read it (within the payload limit) before refusing, so that a
    // kept-alive connection stays in step.
    http.set_pre_routing_handler([refuse](const httplib::Request& request, httplib::Response& response) {
        if (request.method == "GET" || request.method == "HEAD" || request.has_header("Content-Length") ||
            request.has_header("Transfer-Encoding"))
            return httplib::Server::HandlerResponse::Unhandled;
        refuse(request, response);
        return httplib::Server::HandlerResponse::Handled;
    });
    http.Post(".*", refuse);
    http.Put(".*", refuse);
    http.Patch(".*", refuse);
    http.Delete(".*", refuse);
    http.Options(".*", refuse);

    // Fills in the answers that have no body yet: unknown paths, refused methods, malformed requests.
    http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request& request,
                                                                   httplib::Response& response) {
        if (!response.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        switch (response.status) {
        case 404:
            html(response, notFoundPage(request.path), pagePolicy);
            break;
        case 405:
            response.set_content("Bu adres yalnızca GET ve HEAD isteklerine yanıt verir.", textType);
            break;
        case 400:
            response.set_content("Hatalı istek.", textType);
            break;
        default:
            response.set_content(std::to_string(response.status), textType);
        }
        return httplib::Server::HandlerResponse::Handled;
    }));

    // Never the query: it can carry account numbers.
    http.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        logLine("web " + request.remote_addr + " " + loggable(request.method) + " " + loggable(request.path) + " " +
                std::to_string(response.status));
    });
}

void configure(httplib::Server& http)
{
    http.set_payload_max_length(64 * 1024); // nothing here takes a body
    http.set_read_timeout(10);
    http.set_write_timeout(10);
    http.set_keep_alive_timeout(2); // stop() waits for idle kept-alive connections
    // httplib's default is SO_REUSEPORT, which lets a second stub share the port without a word.
    // SO_REUSEADDR alone still allows a quick restart over connections in TIME_WAIT.
    http.set_socket_options([](int socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    http.set_default_headers({{"X-Content-Type-Options", "nosniff"}, {"Cache-Control", "no-store"}});
}

std::string endpoint(const std::string& address, int port)
{
    const bool v6 = address.find(':') != std::string::npos;
    return (v6 ? "[" + address + "]" : address) + ":" + std::to_string(port);
}

} // namespace

struct WebStub::Impl {
    WebStubOptions options;
    std::unique_ptr<httplib::Server> http;
    std::thread thread;
    std::atomic<bool> finished{false};
};

WebStub::WebStub(WebStubOptions options) : impl_(std::make_unique<Impl>())
{
    impl_->options = std::move(options);
}

WebStub::~WebStub()
{
    stop();
}

bool WebStub::tls() const noexcept
{
    return !impl_->options.tlsCertificateFile.empty();
}

std::uint16_t WebStub::start()
{
    if (impl_->http)
        throw std::logic_error("web stub already started");
    const WebStubOptions& options = impl_->options;
    if (options.tlsCertificateFile.empty() != options.tlsKeyFile.empty())
        throw std::invalid_argument("TLS needs both a certificate file and a key file");

    std::unique_ptr<httplib::Server> http;
    if (tls()) {
        auto secure =
            std::make_unique<httplib::SSLServer>(options.tlsCertificateFile.c_str(), options.tlsKeyFile.c_str());
        if (!secure->is_valid())
            throw std::runtime_error("cannot load the TLS certificate " + options.tlsCertificateFile + " or key " +
                                     options.tlsKeyFile);
        applyTlsPolicy(secure->ssl_context());
        http = std::move(secure);
    } else {
        http = std::make_unique<httplib::Server>();
    }
    configure(*http);
    routes(*http, options);

    int port = -1;
    if (options.port == 0)
        port = http->bind_to_any_port(options.address);
    else if (http->bind_to_port(options.address, options.port))
        port = options.port;
    if (port <= 0 || port > 65535)
        throw std::runtime_error("cannot listen on " + endpoint(options.address, options.port));

    impl_->http = std::move(http);
    impl_->finished = false;
    impl_->thread = std::thread([impl = impl_.get()] {
        impl->http->listen_after_bind();
        impl->finished = true;
    });
    // httplib's stop() does nothing until the accept loop runs; wait for it so that stop() always works.
    while (!impl_->http->is_running() && !impl_->finished)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (impl_->finished) {
        impl_->thread.join();
        impl_->http.reset();
        throw std::runtime_error("web stub on " + endpoint(options.address, port) + " stopped at once");
    }
    logLine(std::string("web stub listening on ") + (tls() ? "https://" : "http://") + endpoint(options.address, port));
    return static_cast<std::uint16_t>(port);
}

void WebStub::stop()
{
    if (!impl_->http)
        return;
    impl_->http->stop();
    if (impl_->thread.joinable())
        impl_->thread.join();
    impl_->http.reset();
}

} // namespace zelvan::server
