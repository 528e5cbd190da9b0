#include "server/net/Server.h"

#include "records/DecodeError.h"
#include "remote/RemoteError.h"
#include "server/net/Log.h"

#include <asio.hpp>
#include <asio/experimental/awaitable_operators.hpp>
#include <asio/ssl.hpp>

#include <atomic>
#include <optional>
#include <thread>
#include <variant>

namespace zelvan::server {

using asio::awaitable;
using asio::use_awaitable;
using asio::ip::tcp;
using namespace asio::experimental::awaitable_operators;
using Clock = std::chrono::steady_clock;

struct Server::Impl {
    ServerOptions options;
    CallHandler& handler;
    asio::io_context io;
    asio::thread_pool workers;
    std::optional<asio::ssl::context> ssl;
    tcp::acceptor acceptor{io};
    asio::signal_set signals{io, SIGINT, SIGTERM};
    std::vector<std::thread> threads;
    std::atomic<std::size_t> connections{0};
    std::atomic<bool> stopped{false};

    Impl(ServerOptions o, CallHandler& h)
        : options(std::move(o)), handler(h), workers(static_cast<std::size_t>(std::max(1, options.workerThreads)))
    {
    }
};

namespace {

// Where the current wait of a connection must end; the watchdog closes the socket when it passes.
struct Deadline {
    Clock::time_point at = Clock::time_point::max();
    void in(std::chrono::seconds s) { at = Clock::now() + s; }
};

tcp::socket& lowest(tcp::socket& s)
{
    return s;
}

tcp::socket& lowest(asio::ssl::stream<tcp::socket>& s)
{
    return s.next_layer();
}

awaitable<void> watchdog(Deadline& deadline, tcp::socket& socket)
{
    asio::steady_timer timer(co_await asio::this_coro::executor);
    for (auto now = Clock::now(); deadline.at > now; now = Clock::now()) {
        timer.expires_at(deadline.at);
        co_await timer.async_wait(use_awaitable);
    }
    asio::error_code ignored;
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
}

template <class Stream>
awaitable<Frame> readFrame(Stream& stream, FrameReader& reader)
{
    char buffer[16 * 1024];
    for (;;) {
        if (auto frame = reader.next())
            co_return std::move(*frame);
        const std::size_t n = co_await stream.async_read_some(asio::buffer(buffer), use_awaitable);
        reader.feed(std::string_view(buffer, n));
    }
}

template <class Stream>
awaitable<void> writeBytes(Stream& stream, Deadline& deadline, std::chrono::seconds timeout, const std::string& bytes)
{
    deadline.in(timeout);
    co_await asio::async_write(stream, asio::buffer(bytes), use_awaitable);
}

std::string errorFrame(std::uint64_t id, std::string_view className, std::string_view message)
{
    return encodeFrame(FrameKind::Error, encodeError({id, std::string(className), std::string(message)}));
}

// Runs blocking work on the worker pool and resumes this connection's coroutine with its result.
template <class Work>
auto onWorkers(Server::Impl& d, Work work) -> awaitable<decltype(work())>
{
    co_return co_await asio::co_spawn(
        d.workers, [&]() -> awaitable<decltype(work())> { co_return work(); }, use_awaitable);
}

template <class Stream>
awaitable<void> sendStream(Stream& stream, Deadline& deadline, const ServerOptions& options, ByteSource& source)
{
    std::string chunk(options.streamChunkBytes, '\0');
    std::int64_t left = source.size();
    for (;;) {
        std::size_t n = 0;
        try {
            n = left > 0 ? source.read(chunk.data(), chunk.size()) : 0;
        } catch (const std::exception& e) {
            logLine(std::string("stream source failed: ") + e.what()); // the client sees a short stream
            n = 0;
        }
        if (n == 0)
            break;
        left -= static_cast<std::int64_t>(n);
        const std::string frame = encodeFrame(FrameKind::StreamData, std::string_view(chunk.data(), n));
        co_await writeBytes(stream, deadline, options.writeTimeout, frame);
    }
    const std::string end = encodeFrame(FrameKind::StreamEnd, "");
    co_await writeBytes(stream, deadline, options.writeTimeout, end);
}

template <class Stream>
awaitable<void> serve(Server::Impl& d, Stream& stream, const std::string& peer, Deadline& deadline)
{
    const ServerOptions& o = d.options;
    FrameReader reader(o.maxCallBytes);
    std::optional<std::string> refusal;
    std::unique_ptr<ConnectionContext> context;

    deadline.in(o.handshakeTimeout);
    try {
        const Frame first = co_await readFrame(stream, reader);
        if (first.kind != FrameKind::Hello)
            throw DecodeError("the first frame must be HELLO");
        const Hello hello = decodeHello(first.payload);
        deadline.at = Clock::time_point::max();
        context = co_await onWorkers(d, [&] { return d.handler.open(hello, peer); });
    } catch (const DecodeError& e) {
        refusal = errorFrame(0, "EProtocolError", e.what());
    } catch (const RemoteError& e) {
        refusal = errorFrame(0, e.className(), e.what());
    }
    if (refusal) {
        co_await writeBytes(stream, deadline, o.writeTimeout, *refusal);
        co_return;
    }
    // GCC 12 mishandles temporaries inside co_await expressions: every argument is a named local.
    Welcome welcome;
    welcome.session = context->sessionToken();
    const std::string welcomeFrame = encodeFrame(FrameKind::Welcome, encodeWelcome(welcome));
    co_await writeBytes(stream, deadline, o.writeTimeout, welcomeFrame);

    for (;;) {
        deadline.in(o.idleTimeout);
        Call call;
        std::optional<std::string> protocolError;
        try {
            const Frame frame = co_await readFrame(stream, reader);
            if (frame.kind != FrameKind::Call)
                throw DecodeError("expected a CALL frame, got " + std::string(frameKindName(frame.kind)));
            call = decodeCall(frame.payload);
        } catch (const DecodeError& e) {
            protocolError = e.what();
        }
        if (protocolError) {
            const std::string errorBytes = errorFrame(call.id, "EProtocolError", *protocolError);
            co_await writeBytes(stream, deadline, o.writeTimeout, errorBytes);
            co_return;
        }

        deadline.at = Clock::time_point::max(); // the client is waiting for us now
        std::string answer;
        std::unique_ptr<ByteSource> source;
        try {
            Reply reply = co_await onWorkers(d, [&] { return d.handler.call(*context, call); });
            reply.answer.id = call.id;
            answer = encodeFrame(FrameKind::Result, encodeAnswer(reply.answer));
            source = std::move(reply.stream);
        } catch (const RemoteError& e) {
            answer = errorFrame(call.id, e.className(), e.what());
        } catch (const std::exception& e) {
            logLine("call " + call.command + " from " + peer + " failed: " + e.what());
            answer = errorFrame(call.id, "EServerError", "Sunucu hatası, lütfen tekrar deneyin.");
        }
        co_await writeBytes(stream, deadline, o.writeTimeout, answer);
        if (source)
            co_await sendStream(stream, deadline, o, *source);
    }
}

template <class Stream>
awaitable<void> session(Server::Impl& d, Stream stream, std::string peer)
{
    Deadline deadline;
    try {
        if constexpr (std::is_same_v<Stream, asio::ssl::stream<tcp::socket>>) {
            deadline.in(d.options.handshakeTimeout);
            co_await (stream.async_handshake(asio::ssl::stream_base::server, use_awaitable)
                      || watchdog(deadline, lowest(stream)));
        }
        co_await (serve(d, stream, peer, deadline) || watchdog(deadline, lowest(stream)));
    } catch (const std::exception&) {
        // Closed by the peer, by the watchdog or by a network failure: the connection simply ends.
    }
    asio::error_code ignored;
    lowest(stream).close(ignored);
    --d.connections;
}

awaitable<void> acceptLoop(Server::Impl& d)
{
    for (;;) {
        tcp::socket socket = co_await d.acceptor.async_accept(asio::make_strand(d.io), use_awaitable);
        asio::error_code ec;
        const auto endpoint = socket.remote_endpoint(ec);
        const std::string peer = ec ? std::string("?") : endpoint.address().to_string();
        if (d.connections.load() >= d.options.maxConnections) {
            socket.close(ec);
            continue;
        }
        ++d.connections;
        socket.set_option(tcp::no_delay(true), ec);
        const auto executor = socket.get_executor();
        if (d.ssl)
            asio::co_spawn(executor, session(d, asio::ssl::stream<tcp::socket>(std::move(socket), *d.ssl), peer),
                           asio::detached);
        else
            asio::co_spawn(executor, session(d, std::move(socket), peer), asio::detached);
    }
}

} // namespace

Server::Server(ServerOptions options, CallHandler& handler) : impl_(std::make_unique<Impl>(std::move(options), handler))
{
}

Server::~Server()
{
    stop();
}

std::uint16_t Server::start()
{
    Impl& d = *impl_;
    if (!d.options.tlsCertificateFile.empty()) {
        d.ssl.emplace(asio::ssl::context::tls_server);
        d.ssl->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_tlsv1
                           | asio::ssl::context::no_tlsv1_1);
        d.ssl->use_certificate_chain_file(d.options.tlsCertificateFile);
        d.ssl->use_private_key_file(d.options.tlsKeyFile, asio::ssl::context::pem);
    }
    const tcp::endpoint endpoint(asio::ip::make_address(d.options.address), d.options.port);
    d.acceptor.open(endpoint.protocol());
    d.acceptor.set_option(tcp::acceptor::reuse_address(true));
    d.acceptor.bind(endpoint);
    d.acceptor.listen();
    asio::co_spawn(d.io, acceptLoop(d), asio::detached);
    d.signals.async_wait([this](const asio::error_code& ec, int) {
        if (!ec)
            impl_->io.stop();
    });
    for (int i = 0; i < std::max(1, d.options.networkThreads); ++i)
        d.threads.emplace_back([&d] { d.io.run(); });
    return d.acceptor.local_endpoint().port();
}

void Server::wait()
{
    for (auto& t : impl_->threads)
        if (t.joinable())
            t.join();
}

void Server::stop()
{
    Impl& d = *impl_;
    if (d.stopped.exchange(true))
        return;
    d.io.stop();
    wait();
    d.workers.join();
}

std::size_t Server::connectionCount() const noexcept
{
    return impl_->connections.load();
}

} // namespace zelvan::server
