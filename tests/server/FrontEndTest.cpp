/*
 * Starts a real server::Server on a loopback port with TestHandler behind it and drives it through
 * the client Connection, the TServerMethods1Client proxy and raw asio sockets. A call travels from
 * the proxy to the server, into TestHandler::open once per connection and TestHandler::call once
 * per call, and back as an answer, an error or a stream. The tests cover password and token login,
 * error classes, streams, garbage input, stalled clients and the connection cap.
 * ConnectionCheckTest swaps in a counting clock and a message hook to test BaglantiKontrol and
 * callQuietly against unreachable ports.
 */
#include "remote/CallVariants.h"
#include "remote/Clock.h"
#include "remote/Connection.h"
#include "remote/RemoteError.h"
#include "server/net/Server.h"
#include "tests/remote/ReadInChunks.h"
#include "tests/server/MemorySource.h"

#include <asio.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace zelvan {
namespace {

using testing::readInChunks;

using server::ByteSource;
using server::CallHandler;
using server::ConnectionContext;
using server::Reply;

using testing::MemorySource;
// Holds the session token chosen in open; an empty token means the connection has no session.
struct TestContext : ConnectionContext {
    std::string token;
    std::string sessionToken() const override { return token; }
};

// 5000 bytes cycling through 0..250 (byte 251 is 0 again), so lost or reordered chunks change the
// content.
std::string banner()
{
    std::string bytes(5000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

// A handler with just enough operations to exercise the transport.
class TestHandler : public CallHandler {
public:
    std::atomic<int> opened{0};

    // Each opening is counted. A wrong password still opens, just without a token. A token login
    // must present tok-1 or the throw makes the client's Open fail.
    std::unique_ptr<ConnectionContext> open(const Hello& hello, const std::string&) override
    {
        ++opened;
        auto context = std::make_unique<TestContext>();
        const Credentials& c = hello.credentials;
        if (c.kind == Credentials::Kind::Password && c.user == "AHMET" && c.password == "doğru")
            context->token = "tok-1";
        if (c.kind == Credentials::Kind::Token) {
            if (c.token != "tok-1")
                throw RemoteError("EAuthentication", "Oturum geçersiz");
            context->token = c.token;
        }
        return context;
    }

    Reply call(ConnectionContext& context, const Call& call) override
    {
        // Strips CommandPrefix to get the bare operation name; the command is taken to start with
        // it.
        const std::string op = call.command.substr(CommandPrefix.size());
        Reply reply;
        if (op == "EchoString") {
            reply.answer.result = std::get<std::string>(call.params.at(0));
        } else if (op == "ReverseString") {
            // ReverseString needs a session, which is how the login tests tell session from none.
            if (context.sessionToken().empty())
                throw RemoteError("ESessionRequired", "Oturum açılmamış");
            std::string s = std::get<std::string>(call.params.at(0));
            reply.answer.result = std::string(s.rbegin(), s.rend());
        } else if (op == "BannerResimVer" || op == "DosyaIndir") {
            // The announced size goes into both the out parameter and the result. DosyaIndir
            // announces 8000 while the source holds the 5000-byte banner.
            const std::int64_t announced = op == "BannerResimVer" ? 5000 : 8000; // the setup file comes short
            reply.answer.out = {announced};
            reply.answer.result = StreamInfo{announced};
            reply.stream = std::make_unique<MemorySource>(banner(), announced);
        } else if (op == "TeslimVer") {
            RowSet rows;
            // A one-row table with a 32-bit SIRANO field and a 30-character ADI field.
            rows.table->define({{"SIRANO", FieldType::Int32, 0}, {"ADI", FieldType::String, 30}});
            rows.table->append();
            rows.table->setFieldValue("SIRANO", std::int64_t{1});
            rows.table->setFieldValue("ADI", std::string("Adrese Teslim"));
            rows.table->post();
            reply.answer.result = rows;
        } else if (op == "BuyukGetir") {
            // An empty object, which the proxy gives back as nullptr.
            reply.answer.result = JsonObject{};
        } else if (op == "KayanYaziGetir") {
            throw std::runtime_error("disk on fire"); // an internal fault must not leak
        } else {
            // Any other operation is answered with EUnknownOperation.
            throw RemoteError("EUnknownOperation", "Bilinmeyen işlem: " + op);
        }
        return reply;
    }
};

class FrontEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        server::ServerOptions options;
        options.address = "127.0.0.1";
        // Port 0 lets the system pick a free port; start returns it, and the client is pointed
        // there.
        options.port = 0;
        options.idleTimeout = std::chrono::seconds(5);
        server_ = std::make_unique<server::Server>(options, handler_);
        port_ = server_->start();
        connection_.setParam("HostName", "127.0.0.1");
        connection_.setParam("Port", std::to_string(port_));
    }

    TestHandler handler_;
    std::unique_ptr<server::Server> server_;
    std::uint16_t port_ = 0;
    Connection connection_;
};

TEST_F(FrontEnd, CallsThroughTheProxyPrepareEachCommandOnce)
{
    connection_.Open();
    TServerMethods1Client proxy(connection_);
    EXPECT_EQ(proxy.EchoString("Merhaba dünya"), "Merhaba dünya");
    EXPECT_EQ(proxy.EchoString("ikinci"), "ikinci");
    // Repeating a command reuses its prepared form, so two EchoString calls count once; TeslimVer
    // and BuyukGetir raise the count to 3.
    EXPECT_EQ(proxy.preparedCommands(), 1);
    LocalTable& rows = proxy.TeslimVer();
    ASSERT_EQ(rows.rowCount(), 1u);
    EXPECT_EQ(rows.text(0, 1), "Adrese Teslim");
    EXPECT_EQ(proxy.BuyukGetir("X"), nullptr) << "a null record comes back as none";
    EXPECT_EQ(proxy.preparedCommands(), 3);
}

TEST_F(FrontEnd, PasswordLoginYieldsATokenThatClonesCarry)
{
    connection_.setLogin("AHMET", "doğru");
    connection_.Open();
    EXPECT_EQ(connection_.sessionToken(), "tok-1");
    connection_.Close();

    // A clone carries the session token but starts disconnected; ReverseString working on it shows
    // the token is presented on Open.
    auto clone = connection_.Clone();
    EXPECT_EQ(clone->sessionToken(), "tok-1");
    EXPECT_FALSE(clone->Connected());
    clone->Open();
    TServerMethods1Client proxy(*clone);
    EXPECT_EQ(proxy.ReverseString("abc"), "cba");
}

TEST_F(FrontEnd, WrongPasswordGivesAConnectionWithoutSession)
{
    connection_.setLogin("AHMET", "yanlış");
    connection_.Open();
    EXPECT_EQ(connection_.sessionToken(), "");
    TServerMethods1Client proxy(connection_);
    try {
        proxy.ReverseString("abc");
        FAIL();
    } catch (const RemoteError& e) {
        EXPECT_EQ(e.className(), "ESessionRequired");
    }
    // An error answer leaves the connection open.
    EXPECT_EQ(proxy.EchoString("still usable"), "still usable") << "an error answer leaves the connection open";
}

TEST_F(FrontEnd, RefusedTokenFailsTheOpening)
{
    connection_.setSessionToken("forged");
    try {
        connection_.Open();
        FAIL();
    } catch (const RemoteError& e) {
        EXPECT_EQ(e.className(), "EAuthentication");
    }
    // A refused token leaves the connection closed.
    EXPECT_FALSE(connection_.Connected());
}

TEST_F(FrontEnd, InternalFaultsAreReportedWithoutDetail)
{
    connection_.Open();
    TServerMethods1Client proxy(connection_);
    try {
        proxy.KayanYaziGetir();
        FAIL();
    } catch (const RemoteError& e) {
        EXPECT_EQ(e.className(), "EServerError");
        // The handler's runtime_error reaches the client only as EServerError, with none of its
        // text.
        EXPECT_EQ(std::string(e.what()).find("disk"), std::string::npos);
    }
}

TEST_F(FrontEnd, StreamsArriveWholeOrVisiblyShort)
{
    connection_.Open();
    TServerMethods1Client proxy(connection_);
    std::int64_t size = 0;
    IncomingStream& banner = proxy.BannerResimVer(size);
    EXPECT_EQ(size, 5000);
    EXPECT_EQ(readInChunks(banner), zelvan::banner());

    IncomingStream& setup = proxy.DosyaIndir(size);
    EXPECT_EQ(size, 8000);
    // The short stream ends after 5000 bytes while the size still says 8000; the next call working
    // shows the stream's end was framed.
    EXPECT_EQ(readInChunks(setup).size(), 5000u) << "fewer bytes than announced: the caller rejects it";

    EXPECT_EQ(proxy.EchoString("after streams"), "after streams");
}

TEST_F(FrontEnd, UnreadStreamIsSkippedBeforeTheNextCall)
{
    connection_.Open();
    TServerMethods1Client proxy(connection_);
    std::int64_t size = 0;
    // The stream is never read; the next call must still get its own answer.
    proxy.BannerResimVer(size);
    EXPECT_EQ(proxy.EchoString("next"), "next");
}

TEST_F(FrontEnd, GarbageGetsAProtocolErrorAndOthersCarryOn)
{
    asio::io_context io;
    asio::ip::tcp::socket raw(io);
    raw.connect({asio::ip::make_address("127.0.0.1"), port_});
    asio::write(raw, asio::buffer(std::string("GET / HTTP/1.1\r\n\r\n")));
    std::string reply;
    asio::error_code ec;
    char buf[512];
    // Reads until read_some reports an error, which at the server's close is eof.
    for (std::size_t n; (n = raw.read_some(asio::buffer(buf), ec)) > 0 && !ec;)
        reply.append(buf, n);
    // Everything received must parse as one complete Error frame.
    const FrameParse p = parseFrame(reply);
    ASSERT_EQ(p.status, FrameParse::Status::Complete);
    EXPECT_EQ(p.kind, FrameKind::Error);
    EXPECT_EQ(decodeError(std::string(p.payload)).className, "EProtocolError");
    EXPECT_EQ(ec, asio::error::eof) << "the server closes after a protocol error";

    connection_.Open();
    TServerMethods1Client proxy(connection_);
    EXPECT_EQ(proxy.EchoString("fine"), "fine");
}

TEST_F(FrontEnd, AStalledClientDoesNotHoldUpOthers)
{
    asio::io_context io;
    asio::ip::tcp::socket stalled(io);
    stalled.connect({asio::ip::make_address("127.0.0.1"), port_});
    // Sends a frame start that stops part-way and is never completed.
    asio::write(stalled, asio::buffer(std::string("ZB\x01\x01\x00\x00\x01\x00{\"protocol\"", 19)));

    std::vector<std::thread> clients;
    std::atomic<int> answered{0};
    for (int i = 0; i < 8; ++i)
        clients.emplace_back([&, i] {
            // Each thread opens its own clone, so eight connections run alongside the stalled one.
            auto c = connection_.Clone();
            c->Open();
            TServerMethods1Client proxy(*c);
            if (proxy.EchoString(std::to_string(i)) == std::to_string(i))
                ++answered;
        });
    for (auto& t : clients)
        t.join();
    EXPECT_EQ(answered.load(), 8);
}

TEST(FrontEndLimits, AFullServerSaysSoBeforeClosing)
{
    TestHandler handler;
    server::ServerOptions options;
    options.address = "127.0.0.1";
    options.port = 0;
    // At most two connections; the third must be refused with EServerBusy and its message.
    options.maxConnections = 2;
    server::Server server(options, handler);
    const std::uint16_t port = server.start();
    auto connect = [&] {
        auto c = std::make_unique<Connection>();
        c->setParam("HostName", "127.0.0.1");
        c->setParam("Port", std::to_string(port));
        c->Open();
        return c;
    };
    auto first = connect();
    auto second = connect();
    try {
        connect();
        FAIL() << "a third connection was accepted";
    } catch (const RemoteError& e) {
        EXPECT_EQ(e.className(), "EServerBusy") << "busy, not unreachable";
        EXPECT_EQ(std::string(e.what()), "Sunucu şu anda çok yoğun, lütfen biraz sonra tekrar deneyin.");
    }
    first->Close();
    // The server notices the close on its own schedule, so this polls up to 400 × 5 ms (2 s) until
    // only one connection remains.
    for (int attempt = 0; server.connectionCount() > 1 && attempt < 400; ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_NO_THROW(connect()) << "the slot of a closed connection is free again";
}

// Counts pauses instead of sleeping; runs an action at a chosen pause.
class CountingClock : public Clock {
public:
    std::vector<std::chrono::milliseconds> pauses;
    std::function<void(std::size_t)> onPause;
    void sleepFor(std::chrono::milliseconds d) override
    {
        pauses.push_back(d);
        if (onPause)
            onPause(pauses.size());
    }
};

class ConnectionCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // setClock returns the clock it replaced, which TearDown puts back. The message hook
        // collects what the connection code would show.
        previous_ = setClock(&clock_);
        setConnectionMessageHook([this](std::string_view text) { messages_.emplace_back(text); });
    }
    void TearDown() override
    {
        setClock(previous_);
        setConnectionMessageHook(nullptr);
    }

    static std::uint16_t freePort()
    {
        asio::io_context io;
        // Binds port 0 to learn a free port and releases it on return, so nothing is listening
        // there.
        asio::ip::tcp::acceptor a(io, {asio::ip::make_address("127.0.0.1"), 0});
        return a.local_endpoint().port(); // closed again when `a` goes
    }

    CountingClock clock_;
    Clock* previous_ = nullptr;
    std::vector<std::string> messages_;
};

TEST_F(ConnectionCheckTest, UnreachableServerGivesUpAfterElevenAttempts)
{
    const std::uint16_t port = freePort();
    // Every flag pauses 11 times for 500 ms before giving up; only flag 1 reports the message.
    for (int flag : {0, 1, 2}) {
        clock_.pauses.clear();
        messages_.clear();
        Connection c;
        c.setParam("HostName", "127.0.0.1");
        c.setParam("Port", std::to_string(port));
        EXPECT_FALSE(BaglantiKontrol(c, flag));
        EXPECT_FALSE(c.Connected());
        EXPECT_EQ(clock_.pauses, std::vector<std::chrono::milliseconds>(11, std::chrono::milliseconds(500)));
        if (flag == 1)
            EXPECT_EQ(messages_, std::vector<std::string>{"Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"});
        else
            EXPECT_TRUE(messages_.empty()) << "flag " << flag;
    }
}

TEST_F(ConnectionCheckTest, ServerThatComesUpOnTheThirdAttempt)
{
    const std::uint16_t port = freePort();
    TestHandler handler;
    server::ServerOptions options;
    options.address = "127.0.0.1";
    options.port = port;
    server::Server server(options, handler);
    // The server starts during the second pause, so the third attempt connects and only two pauses
    // occur.
    clock_.onPause = [&](std::size_t n) {
        if (n == 2)
            server.start();
    };
    Connection c;
    c.setParam("HostName", "127.0.0.1");
    c.setParam("Port", std::to_string(port));
    EXPECT_TRUE(BaglantiKontrol(c, 1));
    EXPECT_TRUE(c.Connected()) << "left open on success";
    EXPECT_EQ(clock_.pauses.size(), 2u);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ConnectionCheckTest, CloneCallFailsQuietlyWhenUnreachable)
{
    Connection main;
    main.setParam("HostName", "127.0.0.1");
    main.setParam("Port", std::to_string(freePort()));
    bool used = false;
    // The unreachable clone makes callQuietly return false without calling the lambda or reporting
    // a message.
    EXPECT_FALSE(callQuietly(*main.Clone(), 0, [&](TServerMethods1Client&) { used = true; }));
    EXPECT_FALSE(used);
    EXPECT_TRUE(messages_.empty());
}

} // namespace
} // namespace zelvan
