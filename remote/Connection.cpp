/*
 * Implements Connection. Settings are kept as an ordered name/value list, and Open connects a
 * transport and performs a Hello/Welcome handshake with either the session token or the user name
 * and password. After that, call sends numbered requests one at a time and matches each answer by
 * id. Received bytes pass through a FrameReader, and readFrame keeps reading until a whole frame
 * is available. A call with a stream result sets streamOpen_; its frames are then read through
 * nextFrame until StreamEnd, and the next call first discards any unread ones. A refused session
 * closes, notifies and throws SessionEndedError. A broken exchange closes the connection, while an
 * ordinary error answer leaves it open.
 */
#include "remote/Connection.h"

#include "records/DecodeError.h"
#include "remote/RemoteError.h"
#include "remote/SessionEnd.h"

#include <algorithm>
#include <charconv>

namespace zelvan {

namespace {

// Sent as the client field of every Hello.
constexpr std::string_view ClientName = "zelvan-b2b 15";

// A refusal is recognised by the error's class name only, not by its message.
bool refusesSession(const ErrorReply& e)
{
    return e.className == SessionRefusedClass;
}

} // namespace

// Order matters: close first, then report the token and the server's message, then throw. The
// function never returns to its caller.
void Connection::sessionRefused(const ErrorReply& e)
{
    const std::string token = token_;
    Close();
    reportSessionEnded(token, e.message);
    throw SessionEndedError(e.className, e.message);
}

// The list order is kept, and setParam appends new names at the end. Open reads HostName, Port,
// TLS, TLSCAFile, TLSServerName, ConnectTimeout and CommunicationTimeout; the other entries are
// only stored here.
Connection::Connection()
    : params_{{"ConnectionName", "DataSnapCONNECTION"},
              {"DriverName", "DataSnap"},
              {"DriverUnit", "Data.DBXDataSnap"},
              {"CommunicationProtocol", "tcp/ip"},
              {"HostName", "localhost"},
              {"Port", "9090"},
              {"DatasnapContext", "datasnap/"},
              {"Filters", "{}"},
              {"DSProxyPort", "8090"},
              {"LoginPrompt", "False"},
              {"TLS", "False"},
              {"TLSCAFile", ""},
              {"TLSServerName", ""},
              {"ConnectTimeout", "5000"},
              {"CommunicationTimeout", "60000"}}
{
}

Connection::~Connection() = default;

// The clone shares the settings and the session token but not the transport, buffered bytes,
// stream state or call counter. It starts closed, and its call ids start again at 1.
std::unique_ptr<Connection> Connection::Clone() const
{
    auto clone = std::make_unique<Connection>();
    clone->params_ = params_;
    clone->user_ = user_;
    clone->password_ = password_;
    clone->token_ = token_;
    return clone;
}

// Linear search returning the first match. An absent name and a name set to "" both give an empty
// string.
std::string Connection::param(std::string_view name) const
{
    const auto it = std::find_if(params_.begin(), params_.end(), [&](const auto& p) { return p.first == name; });
    return it == params_.end() ? std::string() : it->second;
}

// An existing name is replaced in place at its position, and a new one is appended.
void Connection::setParam(std::string_view name, std::string value)
{
    const auto it = std::find_if(params_.begin(), params_.end(), [&](const auto& p) { return p.first == name; });
    if (it == params_.end())
        params_.emplace_back(std::string(name), std::move(value));
    else
        it->second = std::move(value);
}

// Removes every entry with that name, not only the first.
void Connection::removeParam(std::string_view name)
{
    std::erase_if(params_, [&](const auto& p) { return p.first == name; });
}

// Clearing the token makes the next Open present the name and password instead of a session.
void Connection::setLogin(std::string user, std::string password)
{
    user_ = std::move(user);
    password_ = std::move(password);
    token_.clear();
}

// An empty token leaves the name and password in place, so they remain usable for the next login.
// A non-empty token erases them.
void Connection::setSessionToken(std::string token)
{
    token_ = std::move(token);
    if (!token_.empty()) {
        user_.clear();
        password_.clear();
    }
}

// The whole text must be a positive decimal integer. For example, "5s" stops parsing at 's' and
// "0" or "-1" are not positive, so each of these, like an absent setting or an out-of-range
// number, gives fallbackMs.
std::chrono::milliseconds Connection::timeoutParam(std::string_view name, int fallbackMs) const
{
    const std::string text = param(name);
    int ms = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
    if (error != std::errc() || end != text.data() + text.size() || ms <= 0)
        ms = fallbackMs;
    return std::chrono::milliseconds(ms);
}

// Only these four spellings enable an option. "yes", "on" or " True" with a leading space count as
// false.
static bool truthy(const std::string& v)
{
    return v == "1" || v == "True" || v == "true" || v == "TRUE";
}

void Connection::Open()
{
    // Closing first discards any earlier transport, leftover bytes and stream state, so a reopen
    // starts clean.
    Close();
    const std::string host = param("HostName");
    // This check runs before any network attempt is made.
    if (host.empty())
        throw ConnectionError("no server address");
    TlsOptions tls{truthy(param("TLS")), param("TLSCAFile"), param("TLSServerName")};
    transport_.connect(host, param("Port"), tls, timeoutParam("ConnectTimeout", 5000));
    try {
        Hello hello;
        hello.client = ClientName;
        // A token takes precedence over a password. With neither, the Hello keeps its credentials
        // as constructed.
        if (!token_.empty())
            hello.credentials = {Credentials::Kind::Token, {}, {}, token_};
        else if (!user_.empty())
            hello.credentials = {Credentials::Kind::Password, user_, password_, {}};
        // The handshake write uses the connect time-out, but readFrame below waits with
        // CommunicationTimeout.
        transport_.write(encodeFrame(FrameKind::Hello, encodeHello(hello)), timeoutParam("ConnectTimeout", 5000));
        Frame answer = readFrame();
        // An error answer to the handshake becomes RemoteError. Only when a token was presented
        // can a refusal instead end the session.
        if (answer.kind == FrameKind::Error) {
            const ErrorReply e = decodeError(answer.payload);
            // Refused credentials are the login's business; a refused token means the session is over.
            if (!token_.empty() && refusesSession(e))
                sessionRefused(e);
            throw RemoteError(e.className, e.message);
        }
        // Any frame other than Welcome or Error here means the peer is not following the
        // handshake.
        if (answer.kind != FrameKind::Welcome)
            throw ConnectionError("handshake: unexpected " + std::string(frameKindName(answer.kind)) + " frame");
        const Welcome welcome = decodeWelcome(answer.payload);
        // A Welcome carrying a session replaces the stored token and erases the name and password.
        // An empty session keeps the credentials as they were.
        if (!welcome.session.empty())
            setSessionToken(welcome.session);
    } catch (...) {
        // Every failure after connect, including a refused session, leaves the connection closed
        // before the exception propagates, so Connected() is then false.
        Close();
        throw;
    }
}

void Connection::Close() noexcept
{
    transport_.close();
    // A fresh reader drops partial bytes from the old connection, so they cannot be mixed with the
    // next one.
    reader_ = FrameReader();
    streamOpen_ = false;
}

bool Connection::Connected() const noexcept
{
    return transport_.isOpen();
}

Frame Connection::readFrame()
{
    // The time-out is read once per frame and passed to every read made while that frame is
    // gathered.
    const auto timeout = timeoutParam("CommunicationTimeout", 60000);
    for (;;) {
        if (auto frame = reader_.next())
            return std::move(*frame);
        // Reads in chunks of up to 64 KiB and feeds them to the reader until it yields one whole
        // frame. Surplus bytes stay buffered for the next call.
        char buffer[64 * 1024];
        const std::size_t n = transport_.readSome(buffer, sizeof buffer, timeout);
        reader_.feed(std::string_view(buffer, n));
    }
}

// Reached through streamFrames(). Each call returns the next frame of the open stream, and the
// StreamEnd frame ends it.
Frame Connection::nextFrame()
{
    // Reading with no stream open would consume a frame meant for something else.
    if (!streamOpen_)
        throw ConnectionError("no stream is being received");
    try {
        Frame frame = readFrame();
        if (frame.kind == FrameKind::StreamEnd)
            streamOpen_ = false;
        return frame;
    } catch (...) {
        // A broken stream cannot be resynchronised, so the connection is closed.
        Close();
        throw;
    }
}

// Discards the unread rest of a stream result. Only StreamData and StreamEnd are accepted;
// anything else means the exchange is out of step.
void Connection::drainStream()
{
    while (streamOpen_) {
        const Frame frame = nextFrame();
        if (frame.kind != FrameKind::StreamData && frame.kind != FrameKind::StreamEnd) {
            Close();
            throw ConnectionError("unexpected " + std::string(frameKindName(frame.kind)) + " frame in a stream");
        }
    }
}

Answer Connection::call(std::string_view command, std::vector<WireValue> params)
{
    // The connection must already be open, through Open or the connection check; call never opens
    // it itself.
    if (!Connected())
        throw ConnectionError("not connected");
    // A previous stream is read to its end first, so the next frame read below is this call's
    // answer.
    drainStream();
    Call request;
    // Ids rise by one per call and are not reset by Open. A clone starts again at 1.
    request.id = nextId_++;
    request.command = std::string(command);
    request.params = std::move(params);
    try {
        transport_.write(encodeFrame(FrameKind::Call, encodeCall(request)), timeoutParam("CommunicationTimeout", 60000));
        Frame frame = readFrame();
        if (frame.kind == FrameKind::Error) {
            const ErrorReply e = decodeError(frame.payload);
            // A mismatched id goes to the catch-all below as a ConnectionError and closes the
            // connection.
            if (e.id != request.id)
                throw ConnectionError("error answer for another call");
            if (refusesSession(e))
                sessionRefused(e);
            throw RemoteError(e.className, e.message);
        }
        if (frame.kind != FrameKind::Result)
            throw ConnectionError("unexpected " + std::string(frameKindName(frame.kind)) + " frame");
        Answer answer = decodeAnswer(frame.payload);
        if (answer.id != request.id)
            throw ConnectionError("answer for another call");
        // The flag is set only for a stream result and is cleared for any other, which decides
        // whether the next call drains first.
        streamOpen_ = std::holds_alternative<StreamInfo>(answer.result);
        return answer;
    } catch (const SessionEndedError&) {
        throw; // already closed
    } catch (const RemoteError&) {
        throw; // the connection stays usable after an error answer
    } catch (...) {
        // Covers ConnectionError, DecodeError and transport failures. Closing ensures no half-read
        // answer remains buffered for the next call.
        Close();
        throw;
    }
}

} // namespace zelvan
