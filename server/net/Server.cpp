#include "server/net/Server.h"

#include "records/DecodeError.h"
#include "remote/RemoteError.h"
#include "server/core/Log.h"
#include "server/net/ConnectionSlots.h"
#include "server/net/TlsPolicy.h"

#include <asio.hpp>
#include <asio/experimental/awaitable_operators.hpp>
#include <asio/ssl.hpp>

#include <atomic>
#include <optional>
#include <system_error>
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
    // Declared before the I/O context: the connection coroutines it destroys at the end give back to them.
    ConnectionSlots slots;
    std::atomic<std::size_t> refusing{0}; // refused connections still being told so
    asio::io_context io;
    asio::thread_pool workers;
    std::optional<asio::ssl::context> ssl;
    tcp::acceptor acceptor{io};
    asio::signal_set signals{io, SIGINT, SIGTERM};
    std::vector<std::thread> threads;
    std::atomic<bool> stopped{false};

    Impl(ServerOptions o, CallHandler& h)
        : options(std::move(o)), handler(h), slots(options.maxConnections, options.maxConnectionsPerPeer),
          workers(static_cast<std::size_t>(std::max(1, options.workerThreads)))
    {
    }
};

namespace {

using TlsStream = asio::ssl::stream<tcp::socket>;

// Refused connections are told why, within this time; beyond this many at once they are just closed.
constexpr std::chrono::seconds RefusalTime{5};
constexpr std::size_t MaxRefusing = 256;
constexpr const char* ServerBusyClass = "EServerBusy";
constexpr const char* ServerFullMessage = "Sunucu şu anda çok yoğun, lütfen biraz sonra tekrar deneyin.";
constexpr const char* PeerFullMessage =
    "Bu adresten açılan bağlantı sayısı sınıra ulaştı, lütfen biraz sonra tekrar deneyin.";

// Where the current wait of a connection must end; the watchdog closes the socket when it passes.
struct Deadline {
    Clock::time_point at = Clock::time_point::max();
    void in(std::chrono::seconds s) { at = Clock::now() + s; }
};

tcp::socket& lowest(tcp::socket& s)
{
    return s;
}

tcp::socket& lowest(TlsStream& s)
{
    return s.next_layer();
}

template <class Stream>
void closeSocket(Stream& stream)
{
    asio::error_code ignored;
    lowest(stream).shutdown(tcp::socket::shutdown_both, ignored);
    lowest(stream).close(ignored);
}

// Runs `work` to its end and tells whether it succeeded. The awaitable "or" waits for the first
// operation that *succeeds*: a side that fails must not, or a connection that ended (closed by the
// peer, a failed TLS handshake) would hold its socket until the watchdog's deadline.
awaitable<bool> settled(awaitable<void> work)
{
    try {
        co_await std::move(work);
    } catch (const std::exception&) {
        co_return false;
    }
    co_return true;
}

awaitable<void> watchdog(Deadline& deadline, tcp::socket& socket)
{
    asio::steady_timer timer(co_await asio::this_coro::executor);
    for (auto now = Clock::now(); deadline.at > now; now = Clock::now()) {
        timer.expires_at(deadline.at);
        co_await timer.async_wait(use_awaitable);
    }
    closeSocket(socket);
}

// Runs `work` under the connection's watchdog; true when the work succeeded before the deadline.
template <class Stream>
awaitable<bool> guarded(Stream& stream, Deadline& deadline, awaitable<void> work)
{
    // GCC 12 mishandles temporaries inside co_await expressions: every operand is a named local.
    auto attempt = settled(std::move(work));
    auto guard = watchdog(deadline, lowest(stream));
    const auto done = co_await (std::move(attempt) || std::move(guard));
    co_return done.index() == 0 && std::get<0>(done);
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

    try { // the handshake deadline runs from the connection's start (session())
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
    } catch (const std::system_error&) {
        throw; // the connection itself failed: nobody to tell
    } catch (const std::exception& e) {
        // A failure of ours (storage unavailable): the client must not take it for a network failure.
        logLine("handshake from " + peer + " failed: " + e.what());
        refusal = errorFrame(0, "EServerError", "Sunucu hatası, lütfen tekrar deneyin.");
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
        bool sessionEnded = false;
        try {
            Reply reply = co_await onWorkers(d, [&] { return d.handler.call(*context, call); });
            reply.answer.id = call.id;
            answer = encodeFrame(FrameKind::Result, encodeAnswer(reply.answer));
            source = std::move(reply.stream);
        } catch (const RemoteError& e) {
            answer = errorFrame(call.id, e.className(), e.what());
            sessionEnded = e.className() == "EAuthentication";
        } catch (const std::exception& e) {
            logLine("call " + call.command + " from " + peer + " failed: " + e.what());
            answer = errorFrame(call.id, "EServerError", "Sunucu hatası, lütfen tekrar deneyin.");
        }
        co_await writeBytes(stream, deadline, o.writeTimeout, answer);
        if (sessionEnded)
            co_return; // the session this connection was opened with has ended: so does the connection
        if (source)
            co_await sendStream(stream, deadline, o, *source);
    }
}

// Gives a connection's slot back however its coroutine ends, also when the server stops.
struct SlotHold {
    ConnectionSlots& slots;
    std::string peer;
    SlotHold(ConnectionSlots& s, std::string p) : slots(s), peer(std::move(p)) {}
    SlotHold(const SlotHold&) = delete;
    SlotHold& operator=(const SlotHold&) = delete;
    ~SlotHold() { slots.give(peer); }
};

struct RefusalHold {
    std::atomic<std::size_t>& count;
    explicit RefusalHold(std::atomic<std::size_t>& c) : count(c) { ++count; }
    RefusalHold(const RefusalHold&) = delete;
    RefusalHold& operator=(const RefusalHold&) = delete;
    ~RefusalHold() { --count; }
};

template <class Stream>
awaitable<void> handshake(Stream& stream)
{
    if constexpr (std::is_same_v<Stream, TlsStream>)
        co_await stream.async_handshake(asio::ssl::stream_base::server, use_awaitable);
}

template <class Stream>
awaitable<void> session(Server::Impl& d, Stream stream, std::string peer)
{
    const SlotHold slot(d.slots, peer);
    Deadline deadline;
    deadline.in(d.options.handshakeTimeout);
    if (co_await guarded(stream, deadline, handshake(stream)))
        co_await guarded(stream, deadline, serve(d, stream, peer, deadline));
    closeSocket(stream); // at once, whichever side ended the connection
}

// Says why the connection is refused, then waits for the peer to close: closing first with its HELLO
// unread would reset the connection, and the reset could overtake the ERROR frame.
template <class Stream>
awaitable<void> sayBusy(Stream& stream, std::string message)
{
    co_await handshake(stream);
    const std::string frame = errorFrame(0, ServerBusyClass, message);
    co_await asio::async_write(stream, asio::buffer(frame), use_awaitable);
    lowest(stream).shutdown(tcp::socket::shutdown_send);
    char sink[1024];
    for (;;)
        co_await lowest(stream).async_read_some(asio::buffer(sink), use_awaitable); // ends with the peer's close
}

template <class Stream>
awaitable<void> refuse(Server::Impl& d, Stream stream, std::string message)
{
    const RefusalHold hold(d.refusing);
    Deadline deadline;
    deadline.in(RefusalTime);
    co_await guarded(stream, deadline, sayBusy(stream, std::move(message)));
    closeSocket(stream);
}

template <class Stream>
void launch(Server::Impl& d, Stream stream, std::string peer, ConnectionSlots::Verdict verdict)
{
    const auto executor = lowest(stream).get_executor();
    if (verdict == ConnectionSlots::Verdict::Admitted) {
        asio::co_spawn(executor, session(d, std::move(stream), std::move(peer)), asio::detached);
    } else if (d.refusing.load() < MaxRefusing) {
        const char* why = verdict == ConnectionSlots::Verdict::ServerFull ? ServerFullMessage : PeerFullMessage;
        asio::co_spawn(executor, refuse(d, std::move(stream), why), asio::detached);
    } else {
        closeSocket(stream); // a flood: no time for explanations
    }
}

awaitable<void> acceptLoop(Server::Impl& d)
{
    asio::steady_timer pause(d.io);
    for (;;) {
        asio::error_code ec;
        tcp::socket socket =
            co_await d.acceptor.async_accept(asio::make_strand(d.io), asio::redirect_error(use_awaitable, ec));
        if (ec == asio::error::operation_aborted || !d.acceptor.is_open())
            co_return;
        if (ec) {
            // Out of descriptors or memory for a moment: keep accepting once connections have ended.
            logLine("accept failed: " + ec.message());
            pause.expires_after(std::chrono::milliseconds(100));
            co_await pause.async_wait(asio::redirect_error(use_awaitable, ec));
            continue;
        }
        const auto endpoint = socket.remote_endpoint(ec);
        std::string peer = ec ? std::string("?") : endpoint.address().to_string();
        const ConnectionSlots::Verdict verdict = d.slots.take(peer);
        socket.set_option(tcp::no_delay(true), ec);
        if (d.ssl)
            launch(d, TlsStream(std::move(socket), *d.ssl), std::move(peer), verdict);
        else
            launch(d, std::move(socket), std::move(peer), verdict);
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
        d.ssl->set_options(asio::ssl::context::default_workarounds);
        applyTlsPolicy(d.ssl->native_handle());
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
    return impl_->slots.open();
}

} // namespace zelvan::server
