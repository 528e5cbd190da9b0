/*
 * A loopback TCP relay between the client and the server on `serverPort` that injects one
 * configured fault into the answers to calls. An acceptor thread takes each connection and closes
 * it at once while a Refuse fault is set. Otherwise it opens a matching server connection and runs
 * a `Link` for the pair on a thread of its own. Each link splits both directions into frames and
 * records each call's operation. When the fault names that operation, the link answers the call
 * itself, drops the connection, or holds, delays or collects and cuts the server's answer. The
 * fault, hit count, operation list and client bytes sit under `mutex_`, and `budget_` caps the
 * bytes that all links together forward to clients.
 */
#include "tests/client/FaultRelay.h"

#include "remote/Frame.h"
#include "remote/Messages.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <variant>

namespace zelvan::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Builds a loopback address in network byte order; port 0 lets `bind` pick a free port.
sockaddr_in loopback(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Loops because `send` may write only part of the data. `MSG_NOSIGNAL` makes a closed peer return
// an error instead of raising SIGPIPE, and both an error and a zero count return false.
bool sendAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool sendAll(int fd, const std::string& bytes)
{
    return sendAll(fd, bytes.data(), bytes.size());
}

// The operation a CALL payload names; empty when the payload is no call.
struct CallHead {
    std::uint64_t id = 0;
    std::string operation;
};
// A payload that `decodeCall` rejects is treated as no call. The prefix is stripped so operations
// compare with the fault's `operation` without it.
std::optional<CallHead> callHead(std::string_view payload)
{
    try {
        const Call call = decodeCall(std::string(payload));
        std::string_view command = call.command;
        if (command.starts_with(CommandPrefix))
            command.remove_prefix(CommandPrefix.size());
        return CallHead{call.id, std::string(command)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

// One client connection and its own connection to the server. Frames are passed whole; the answer of a
// call the fault hits is held, dropped, delayed or collected and altered.
class FaultRelay::Link {
public:
    Link(FaultRelay& relay, int client, int server) : relay_(relay), client_(client), server_(server) {}

    // Each round releases a delayed answer that is due and flushes within the budget. It ends once
    // nothing is queued and either a cut answer has gone out or the server has closed with no
    // delay pending. Otherwise it polls both sockets for 10 ms.
    void run()
    {
        char buffer[64 * 1024];
        while (!relay_.stopping_) {
            if (mode_ == Mode::Delay && Clock::now() >= releaseAt_) {
                toClient_ += held_;
                held_.clear();
                mode_ = Mode::Pass;
            }
            if (!flush())
                break;
            // While a Delay is pending the link outlives a closed server, so the held answer is
            // still delivered.
            if (toClient_.empty() && (closeWhenFlushed_ || (!serverOpen_ && mode_ != Mode::Delay)))
                break;
            // A closed server is polled with no events, so its hang-up is not reported on every
            // round.
            pollfd fds[2] = {{client_, POLLIN, 0}, {server_, static_cast<short>(serverOpen_ ? POLLIN : 0), 0}};
            if (::poll(fds, 2, 10) < 0)
                break;
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t got = ::recv(client_, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    ++relay_.clientsClosed_;
                    break;
                }
                {
                    std::lock_guard lock(relay_.mutex_);
                    // Every client byte is recorded, whatever the fault.
                    relay_.clientBytes_.append(buffer, static_cast<std::size_t>(got));
                }
                clientIn_.append(buffer, static_cast<std::size_t>(got));
                if (!clientFrames())
                    break;
            }
            if (serverOpen_ && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t got = ::recv(server_, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    // A server close does not end the link at once; bytes already queued for the
                    // client are still flushed.
                    serverOpen_ = false;
                } else {
                    serverIn_.append(buffer, static_cast<std::size_t>(got));
                    serverFrames();
                }
            }
        }
        ::close(server_);
        ::close(client_);
    }

private:
    // Pass forwards server frames, Hold discards them, Delay buffers them until `releaseAt_`, and
    // Collect gathers one whole answer for `alterCollected`.
    enum class Mode { Pass, Hold, Delay, Collect };
    struct Piece {
        FrameKind kind;
        std::string raw; // header and payload
    };

    // Takes whole frames off the front of `in`; bytes that cannot begin a frame pass as they are.
    template <class Handle>
    static bool frames(std::string& in, Handle&& handle)
    {
        // An Incomplete frame is left in `in` for the next `recv`. On Bad input the whole rest of
        // the buffer goes to `handle` with no kind and is cleared. Whole frames reach `handle`
        // with the header cut off the payload.
        for (;;) {
            const FrameParse p = parseFrame(in);
            if (p.status == FrameParse::Status::Incomplete)
                return true;
            if (p.status == FrameParse::Status::Bad) {
                const bool goOn = handle(std::optional<FrameKind>(), std::string_view(in), in);
                in.clear();
                return goOn;
            }
            std::string raw = in.substr(0, p.frameSize);
            in.erase(0, p.frameSize);
            if (!handle(std::optional<FrameKind>(p.kind), std::string_view(raw).substr(FrameHeaderSize), raw))
                return false;
        }
    }

    // False when the connection is to be dropped.
    bool clientFrames()
    {
        // Calls with no matching fault, frames that are not calls and unreadable calls all go to
        // the server. A call answered here never reaches it, and DropAtCall ends the link through
        // `dropped_`.
        return frames(clientIn_, [this](std::optional<FrameKind> kind, std::string_view payload, const std::string& raw) {
            if (kind == FrameKind::Call) {
                if (const std::optional<CallHead> call = callHead(payload); call && !called(*call))
                    return !dropped_; // answered here, or dropped
            }
            return sendAll(server_, raw);
        });
    }

    // A CALL arrived: sets how its answer is handled. False when the call is answered here instead.
    bool called(const CallHead& call)
    {
        // Resets the state left by the previous call, so a fault shapes only the answer to the
        // latest call.
        mode_ = Mode::Pass;
        collected_.clear();
        streamFollows_ = false;
        // `faultFor` records the operation even when no fault matches.
        const std::optional<Fault> fault = relay_.faultFor(call.operation);
        if (!fault)
            return true;
        fault_ = *fault;
        switch (fault_.kind) {
        case Kind::Refuse:
            return true;
        case Kind::ErrorAnswer:
            // The error frame carries the call's id, so the client takes it as that call's answer.
            toClient_ += encodeFrame(FrameKind::Error, encodeError({call.id, fault_.errorClass, fault_.errorText}));
            return false;
        case Kind::Garbage:
            toClient_ += encodeFrame(FrameKind::Result, "\x01zb? not an answer");
            return false;
        case Kind::DropAtCall:
            dropped_ = true;
            return false;
        case Kind::Stall:
            // The call still reaches the server, but its answer frames are discarded, leaving the
            // client waiting.
            mode_ = Mode::Hold;
            return true;
        case Kind::Delay:
            mode_ = Mode::Delay;
            releaseAt_ = Clock::now() + fault_.delay;
            return true;
        case Kind::DropInAnswer:
        case Kind::TruncateStream:
            // The whole answer is collected before anything is sent, because the cut depends on
            // its full length or its stream data.
            mode_ = Mode::Collect;
            return true;
        }
        return true;
    }

    void serverFrames()
    {
        frames(serverIn_, [this](std::optional<FrameKind> kind, std::string_view payload, const std::string& raw) {
            switch (mode_) {
            case Mode::Pass:
                toClient_ += raw;
                break;
            case Mode::Hold:
                break;
            case Mode::Delay:
                held_ += raw;
                break;
            case Mode::Collect:
                collect(kind, payload, raw);
                break;
            }
            return true;
        });
    }

    void collect(std::optional<FrameKind> kind, std::string_view payload, const std::string& raw)
    {
        // A piece that did not parse is stored as Error; only StreamData pieces are read later.
        collected_.push_back({kind.value_or(FrameKind::Error), raw});
        // An answer is complete after unparsable bytes, an Error frame or StreamEnd. A Result
        // frame completes it unless its result is `StreamInfo`, which announces stream frames to
        // follow.
        bool complete = !kind || kind == FrameKind::Error || kind == FrameKind::StreamEnd;
        if (kind == FrameKind::Result) {
            try {
                streamFollows_ = std::holds_alternative<StreamInfo>(decodeAnswer(std::string(payload)).result);
            } catch (const std::exception&) {
                streamFollows_ = false;
            }
            complete = !streamFollows_;
        }
        if (complete)
            alterCollected();
    }

    void alterCollected()
    {
        std::string all;
        for (const Piece& piece : collected_)
            all += piece.raw;
        if (fault_.kind == Kind::DropInAnswer) {
            // Sends the first `fault_.bytes` bytes of the raw frames, capped at their total, or
            // half when the value is negative. For example, 90 collected bytes with -1 send 45,
            // and the link closes once they are flushed.
            const std::size_t n = fault_.bytes >= 0 ? std::min(all.size(), static_cast<std::size_t>(fault_.bytes))
                                                    : all.size() / 2;
            toClient_ += all.substr(0, n);
            closeWhenFlushed_ = true;
        } else if (streamFollows_) {
            std::string data;
            for (const Piece& piece : collected_)
                if (piece.kind == FrameKind::StreamData)
                    data += piece.raw.substr(FrameHeaderSize);
            toClient_ += collected_.front().raw;
            toClient_ += encodeFrame(FrameKind::StreamData, data.substr(0, data.size() / 2));
            toClient_ += encodeFrame(FrameKind::StreamEnd, {});
        } else {
            // Reached by TruncateStream when no stream follows; the answer passes unchanged.
            toClient_ += all;
        }
        collected_.clear();
        mode_ = Mode::Pass;
    }

    // Passes what the budget allows; false when the client is gone.
    bool flush()
    {
        // A budget of zero or less leaves bytes queued without failing, and the link keeps polling
        // until `allow` raises it. For example, a budget of 100 with 250 bytes queued sends 100
        // and holds 150.
        while (!toClient_.empty()) {
            const std::int64_t left = relay_.budget_;
            if (left <= 0)
                return true;
            const auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(toClient_.size())));
            if (!sendAll(client_, toClient_.data(), n))
                return false;
            relay_.budget_ -= static_cast<std::int64_t>(n);
            relay_.forwarded_ += static_cast<std::int64_t>(n);
            toClient_.erase(0, n);
        }
        return true;
    }

    FaultRelay& relay_;
    const int client_;
    const int server_;
    std::string clientIn_;
    std::string serverIn_;
    std::string toClient_;
    Mode mode_ = Mode::Pass;
    Fault fault_;
    Clock::time_point releaseAt_;
    std::string held_;
    std::vector<Piece> collected_;
    bool streamFollows_ = false;
    bool closeWhenFlushed_ = false;
    bool dropped_ = false;
    bool serverOpen_ = true;
};

FaultRelay::FaultRelay(std::uint16_t serverPort) : serverPort_(serverPort)
{
    // Binds to port 0 with a backlog of 64 and reads the chosen port back with `getsockname`. The
    // acceptor thread starts last, so `port_` is already set when connections arrive.
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener_, 64) != 0)
        throw std::runtime_error("relay: cannot listen");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

FaultRelay::~FaultRelay()
{
    // `stopping_` is set first so the acceptor and every link leave their loops. The acceptor is
    // joined before `threads_` is walked, since only it appends to that list.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    acceptor_.join();
    // No link is added any more; each ends within one poll.
    for (std::thread& t : threads_)
        t.join();
}

void FaultRelay::inject(const Fault& fault)
{
    std::lock_guard lock(mutex_);
    // `hits_` restarts, so it counts matches of the new fault only.
    fault_ = fault;
    hits_ = 0;
}

void FaultRelay::clear()
{
    std::lock_guard lock(mutex_);
    // `hits_` and the recorded operations are kept.
    fault_.reset();
}

std::vector<std::string> FaultRelay::operations() const
{
    std::lock_guard lock(mutex_);
    return operations_;
}

void FaultRelay::allow(std::int64_t bytes)
{
    // Replaces the budget rather than adding to it; bytes already forwarded do not count against
    // the new value.
    budget_ = bytes;
}

std::string FaultRelay::clientBytes() const
{
    std::lock_guard lock(mutex_);
    return clientBytes_;
}

std::optional<FaultRelay::Fault> FaultRelay::faultFor(const std::string& operation)
{
    std::lock_guard lock(mutex_);
    // Every operation is recorded in arrival order. Refuse is never returned here because it acts
    // at accept time through `refusing`.
    operations_.push_back(operation);
    if (!fault_ || fault_->kind == Kind::Refuse || fault_->operation != operation)
        return std::nullopt;
    ++hits_;
    return fault_;
}

bool FaultRelay::refusing()
{
    std::lock_guard lock(mutex_);
    if (!fault_ || fault_->kind != Kind::Refuse)
        return false;
    // Each refused connection counts as one hit.
    ++hits_;
    return true;
}

void FaultRelay::acceptLoop()
{
    for (;;) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 20 ms timeout lets the loop see `stopping_` even when no client connects.
        if (::poll(&waiting, 1, 20) < 0 || stopping_)
            return;
        if ((waiting.revents & POLLIN) == 0)
            continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            return;
        if (refusing()) {
            ::close(client);
            continue;
        }
        // `threads_` grows only under `mutex_`.
        std::lock_guard lock(mutex_);
        threads_.emplace_back([this, client] {
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            const sockaddr_in address = loopback(serverPort_);
            // If the server cannot be reached, both sockets close and the client sees its
            // connection end.
            if (::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                ::close(server);
                ::close(client);
                return;
            }
            // The `Link` lives on this thread's stack for the whole connection.
            Link(*this, client, server).run();
        });
    }
}

} // namespace zelvan::testing
