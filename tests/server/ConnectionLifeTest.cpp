// How long a connection and the session it was opened with last, against the real server: a closed
// connection gives its slot back at once, one address cannot take every slot, and the end of a session
// reaches every connection that was opened with it.
#include "remote/Messages.h"
#include "server/admin/AdminUsers.h"
#include "server/auth/PasswordHash.h"
#include "tests/server/ServerFixture.h"

#include <asio.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace zelvan::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Counts the entries of /proc/self/fd, which covers every descriptor of this process. The
// directory being listed holds a descriptor of its own while it is read, but it is counted in the
// baseline and in each later reading alike, so comparisons stay fair.
std::size_t openDescriptors()
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// Waits up to two seconds for `done`.
bool eventually(const std::function<bool()>& done)
{
    // Polls every 5 ms. The last call to done() after the loop means a condition that turns true
    // right at the deadline still counts.
    const auto until = Clock::now() + std::chrono::seconds(2);
    while (!done() && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

class ConnectionLife : public ServerFixture {
protected:
    // Ten connections per peer address; OneAddressCannotTakeEverySlot opens one more than this to
    // be refused.
    static constexpr std::size_t PerPeer = 10;
    void configure(server::ServerOptions& o) override { o.maxConnectionsPerPeer = PerPeer; }
};

TEST_F(ConnectionLife, ClosedConnectionsGiveBackTheirSlotsAtOnce)
{
    // The main connection is closed before the baseline is taken, so only the clones' descriptors
    // can make the later count grow.
    auto main = login("BAYI");
    main->Close();
    const std::size_t baseline = openDescriptors();

    // More one-call connections, one after the other, than the server has slots, as the client's
    // clones make them all day.
    for (int i = 0; i < 5000; ++i) {
        // Each clone leaves scope at the end of its iteration. With 5000 rounds against a share of
        // 10, any slot still held after a close would make a later call fail.
        auto clone = main->Clone();
        clone->Open();
        TServerMethods1Client proxy(*clone);
        ASSERT_EQ(proxy.EchoString("x"), "x") << "call " << i;
    }
    // The server must drop every connection and the process must return to its baseline
    // descriptors, so a leak in any of the 5000 rounds shows as growth.
    EXPECT_TRUE(eventually([&] { return server().connectionCount() == 0; }));
    EXPECT_TRUE(eventually([&] { return openDescriptors() <= baseline; }))
        << openDescriptors() << " descriptors open, " << baseline << " before";

    // A new session on a new connection still works after the loop, which shows no slots were
    // lost.
    auto dealer = as("BAYI");
    EXPECT_GT(dealer->StokAraPelto("FREN", nullptr).rowCount(), 0u);
}

TEST_F(ConnectionLife, AConnectionClosedWhileIdleEndsOnTheServerAtOnce)
{
    auto c = login("BAYI");
    EXPECT_EQ(server().connectionCount(), 1u);
    // Without the server noticing the close, the connection would only end when the idle deadline
    // passes.
    c->Close(); // the idle deadline is minutes away
    EXPECT_TRUE(eventually([&] { return server().connectionCount() == 0; }));
}

// A raw connection from `source`: any 127.x.y.z address reaches the loopback server.
void connectFrom(asio::ip::tcp::socket& socket, const char* source, std::uint16_t port)
{
    socket.open(asio::ip::tcp::v4());
    // Port 0 lets the system choose the local port; the server sees the connection as coming from
    // `source`.
    socket.bind({asio::ip::make_address(source), 0});
    socket.connect({asio::ip::make_address("127.0.0.1"), port});
    // Non-blocking, so read_some returns would_block at once and the caller can poll against a
    // deadline.
    socket.non_blocking(true);
}

// The class of the ERROR frame the server sends on `socket` within `wait`, "" when none comes.
std::string errorClassWithin(asio::ip::tcp::socket& socket, std::chrono::milliseconds wait)
{
    // Bytes build up across reads because a frame can arrive in pieces.
    std::string bytes;
    for (const auto until = Clock::now() + wait;;) {
        char buffer[512];
        asio::error_code ec;
        const std::size_t n = socket.read_some(asio::buffer(buffer), ec);
        // On would_block n is 0, so nothing is appended.
        bytes.append(buffer, n);
        const FrameParse p = parseFrame(bytes);
        if (p.status == FrameParse::Status::Complete)
            return p.kind == FrameKind::Error ? decodeError(std::string(p.payload)).className : "unexpected frame";
        // Any other error, end of stream included, means the server closed without a complete
        // frame.
        if (ec && ec != asio::error::would_block)
            return "closed without a frame: " + ec.message();
        // With a zero wait, exactly one read is tried: it checks that nothing has been sent yet.
        if (Clock::now() >= until)
            return "";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST_F(ConnectionLife, OneAddressCannotTakeEverySlot)
{
    asio::io_context io;
    std::vector<std::unique_ptr<asio::ip::tcp::socket>> flood;
    for (std::size_t i = 0; i <= PerPeer; ++i) {
        flood.push_back(std::make_unique<asio::ip::tcp::socket>(io));
        connectFrom(*flood.back(), "127.0.0.2", port);
    }
    EXPECT_EQ(errorClassWithin(*flood.back(), std::chrono::seconds(2)), "EServerBusy")
        << "the connection beyond the address's share is told why before it is closed";
    // The refused socket is dropped, so the loop below checks only the 10 admitted ones.
    flood.pop_back();
    for (auto& admitted : flood)
        EXPECT_EQ(errorClassWithin(*admitted, std::chrono::milliseconds(0)), "") << "waiting for its HELLO";
    EXPECT_EQ(server().connectionCount(), PerPeer);

    auto dealer = as("BAYI"); // from 127.0.0.1
    EXPECT_GT(dealer->StokAraPelto("FREN", nullptr).rowCount(), 0u);

    // Destroying the sockets closes them; only the dealer's connection should stay counted.
    flood.clear();
    EXPECT_TRUE(eventually([&] { return server().connectionCount() == 1; }));
}

// Declared ahead because Ending's function takes a SessionEnd&.
class SessionEnd;

struct Ending {
    const char* name;
    std::function<void(SessionEnd&, Connection& first)> end;
    // Lets gtest print the ending by its name.
    friend void PrintTo(const Ending& e, std::ostream* out) { *out << e.name; }
};

// The using declarations make ids and write public, so the lambdas and ageSession outside the
// class can reach them.
class SessionEnd : public ConnectionLife, public ::testing::WithParamInterface<Ending> {
public:
    using ServerFixture::ids;
    using ServerFixture::write;
};

TEST_P(SessionEnd, ReachesEveryConnectionOfTheSession)
{
    auto first = login("BAYI");
    // Opened and used before the session ends, so the test shows a connection that was already
    // working being cut off.
    auto other = first->Clone(); // opened before the session ends, kept open
    other->Open();
    TServerMethods1Client proxy(*other);
    EXPECT_EQ(proxy.SepetVer(ids.a1).rowCount(), 0u);

    GetParam().end(*this, *first);

    expectError([&] { proxy.SepetVer(ids.a1); }, "EAuthentication", "Oturum süresi doldu, lütfen yeniden giriş yapın.");
    EXPECT_TRUE(eventually([&] { return server().connectionCount() == 1; }))
        << "the server closes the connection after telling it; the first one stays";
    // The server has closed this connection by now, so any further call fails.
    EXPECT_THROW(proxy.SepetVer(ids.a1), std::exception);
    auto later = first->Clone();
    EXPECT_THROW(later->Open(), RemoteError) << "the token is refused at the handshake as well";
}

// Sets `column` in every oturum row to the local time now, shifted by `age` (an SQLite modifier
// such as '-13 hours').
void ageSession(SessionEnd& t, const char* column, const char* age)
{
    t.write([&](server::sqlite::Database& db) {
        db.exec(std::string("UPDATE oturum SET ") + column + " = strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime', '"
                + age + "')");
    });
}

// Five ways to end a session; each instance is named after its Ending.
INSTANTIATE_TEST_SUITE_P(
    Endings, SessionEnd,
    ::testing::Values(
        Ending{"SignOffOnAnotherConnection",
               [](SessionEnd&, Connection& first) { TServerMethods1Client(first).CikisGonder(nullptr); }},
        Ending{"UserDisabled",
               [](SessionEnd& fixture, Connection&) {
                   // Runs disableUser on the dealer's user id.
                   fixture.write([&](server::sqlite::Database& db) { server::admin::disableUser(db, fixture.ids.bayi); });
               }},
        Ending{"PasswordChanged",
               [](SessionEnd& fixture, Connection&) {
                   fixture.write([&](server::sqlite::Database& db) {
                       // Gives the dealer a new password hash, "YENI1234".
                       server::admin::setPasswordHash(db, fixture.ids.bayi, server::hashPassword("YENI1234"));
                   });
               }},
        Ending{"IdleForThirteenHours", [](SessionEnd& fixture, Connection&) { ageSession(fixture, "son_kullanim", "-13 hours"); }},
        Ending{"PastItsEnd", [](SessionEnd& fixture, Connection&) { ageSession(fixture, "bitis", "-1 seconds"); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ConnectionLife, ABusyConnectionKeepsItsSessionAlive)
{
    auto c = login("BAYI");
    TServerMethods1Client proxy(*c);
    // 11 hours idle must still be valid; IdleForThirteenHours shows that 13 hours is not.
    write([](server::sqlite::Database& db) {
        db.exec("UPDATE oturum SET son_kullanim = strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime', '-11 hours')");
    });
    EXPECT_EQ(proxy.EchoString("x"), "x");
    // Exactly one session must have been used within the last minute, so the call moved its last
    // use from 11 hours back to now.
    const auto fresh = storage().reader()->queryInteger(
        "SELECT COUNT(*) FROM oturum WHERE son_kullanim > strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime', '-1 minutes')");
    EXPECT_EQ(fresh, 1) << "a call marks the session's use, so its idle time starts again";
}

TEST_F(ConnectionLife, EveryTextArgumentIsLimitedInCharacters)
{
    auto repeat = [](const std::string& piece, int times) {
        std::string s;
        for (int i = 0; i < times; ++i)
            s += piece;
        return s;
    };
    auto dealer = as("BAYI");
    // 4000 'ş' is 8000 UTF-8 bytes and is accepted, while 4001 'a' is refused, so EchoString's
    // limit is 4000 characters.
    EXPECT_EQ(dealer->EchoString(repeat("ş", 4000)), repeat("ş", 4000)) << "characters, not bytes";
    expectError([&] { dealer->EchoString(repeat("a", 4001)); }, "EInvalidArguments", "Geçersiz değer: Value");
    expectError([&] { dealer->ReverseString(repeat("a", 920'000)); }, "EInvalidArguments", "Geçersiz değer: Value");
    // The idsi limit is 100: 100 characters pass and 101 are refused.
    EXPECT_NE(dealer->BuyukGetir(repeat("ş", 100)), nullptr) << "100 characters in 200 bytes";
    expectError([&] { dealer->BuyukGetir(repeat("ş", 101)); }, "EInvalidArguments", "Geçersiz değer: idsi");
}

TEST_F(ConnectionLife, ACommandOfAnotherServiceIsAnUnknownOperation)
{
    auto c = login("BAYI");
    // A wrong service prefix, no prefix at all, and a prefix with no method name.
    for (const char* command : {"Other.EchoString", "EchoString", "TServerMethods1."}) {
        SCOPED_TRACE(command);
        try {
            c->call(command, {std::string("x")});
            ADD_FAILURE() << "accepted";
        } catch (const RemoteError& e) {
            EXPECT_EQ(e.className(), "EUnknownOperation");
            EXPECT_EQ(std::string(e.what()), std::string("Bilinmeyen işlem: ") + command);
        }
    }
    TServerMethods1Client proxy(*c);
    // The rejected commands leave the connection open and working.
    EXPECT_EQ(proxy.EchoString("still open"), "still open");
}

} // namespace
} // namespace zelvan::testing
