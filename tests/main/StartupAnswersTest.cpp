// The main window's start-up loads against a server whose answers the test chooses: nothing a server
// answers can end the program, and the tab counts read back as the numbers they are.
#include "remote/Operations.h"
#include "remote/RemoteError.h"
#include "server/net/Server.h"
#include "tests/client/MessageRecorder.h"
#include "tests/server/MemorySource.h"
#include "ui/main/TForm1.h"
#include "ui/widgets/BackgroundTask.h"
#include "ui/widgets/ClientApplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <stdexcept>

namespace zelvan::testing {
namespace {

// A connection context that `open` hands out for every connection; `call` below never reads it, so
// the handler keeps no state per connection.
struct NoContext : server::ConnectionContext {
    std::string sessionToken() const override { return {}; }
};

// A server that answers each operation with what the test put into `answers`.
class ChosenAnswers : public server::CallHandler {
public:
    // The answers are keyed by operation name without `CommandPrefix`. Each entry builds a new
    // Reply on every call, which a Reply that owns a stream (as the banner answer below does)
    // needs, since it cannot be handed out twice.
    std::map<std::string, std::function<server::Reply()>> answers;
    // Atomic so the test can read the count whichever thread the server calls `call` from.
    std::atomic<int> calls{0};

    std::unique_ptr<server::ConnectionContext> open(const Hello&, const std::string&) override
    {
        return std::make_unique<NoContext>();
    }
    // Counts every call, including calls for operations the test left unanswered.
    server::Reply call(server::ConnectionContext&, const Call& call) override
    {
        ++calls;
        // Takes the operation name by cutting `CommandPrefix.size()` characters off the front. For
        // example, CommandPrefix followed by "BalonGetir" finds the "BalonGetir" entry.
        const auto it = answers.find(call.command.substr(CommandPrefix.size()));
        // An operation with no chosen answer gets a RemoteError, so a load the test did not set up
        // sees a server error and does not wait.
        if (it == answers.end())
            throw RemoteError("EUnknownOperation", "Bilinmeyen işlem");
        return it->second();
    }
};

// Processes events until `done` holds or `ms` milliseconds have passed.
bool processUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer waited;
    waited.start();
    // Each pass spends at most 10 ms handling events before `done` is checked again.
    while (!done() && waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asks `done` once more, so a condition that turned true during the last pass counts even when
    // the time ran out.
    return done();
}

// Wraps a value as the reply's result, with no out values and no stream.
server::Reply value(WireValue v)
{
    server::Reply r;
    r.answer.result = std::move(v);
    return r;
}

// A row set of one row: each column a (name, type, cell).
server::Reply oneRow(const std::vector<std::tuple<std::string, FieldType, CellValue>>& cells)
{
    // The declared type and the cell are given separately, so a test can declare any type and put
    // any value under it. Columns are defined before the row is appended, and the row is posted
    // only after every cell is set.
    RowSet rows;
    std::vector<ColumnDef> columns;
    for (const auto& [name, type, cell] : cells)
        columns.push_back({name, type, 0});
    rows.table->define(columns);
    rows.table->append();
    for (const auto& [name, type, cell] : cells)
        rows.table->setFieldValue(name, cell);
    rows.table->post();
    return value(rows);
}

class StartupAnswers : public ::testing::Test {
protected:
    void SetUp() override
    {
        server::ServerOptions o;
        o.address = "127.0.0.1";
        o.port = 0;
        // `server_` is declared after `handler` and `messages`, so it is destroyed before them.
        // Port 0 lets the system choose a free port, and `start` returns the one in use.
        server_ = std::make_unique<server::Server>(o, handler);
        port_ = server_->start();
    }

    // Builds a session that points at this fixture's server and shows the window. It then handles
    // events until every start-up load has ended, for at most 20 s. EXPECT is used rather than
    // ASSERT because ASSERT cannot be used in a function that returns a value, so the form is
    // returned either way.
    std::unique_ptr<TForm1> openWindow()
    {
        auto session = std::make_unique<ClientSession>();
        session->bagc.setParam("HostName", "127.0.0.1");
        session->bagc.setParam("Port", std::to_string(port_));
        session->sbilgi.setADI("BAYI");
        auto form = std::make_unique<TForm1>(std::move(session));
        form->show();
        EXPECT_TRUE(processUntil([&] { return !form->startupLoadsRunning(); }, 20000));
        return form;
    }

    ChosenAnswers handler;
    MessageRecorder messages;

private:
    std::unique_ptr<server::Server> server_;
    std::uint16_t port_ = 0;
};

TEST_F(StartupAnswers, MalformedAnswersLeaveTheWindowAsItWas)
{
    // An integer where the client reads the scrolling text.
    handler.answers["KayanYaziGetir"] = [] { return value(std::int32_t{5}); };
    handler.answers["BannerResimVer"] = [] {
        server::Reply r = value(StreamInfo{100});
        r.answer.out = {std::int64_t{100}};
        // The stream holds fewer bytes than the 100 announced in the result and the out value.
        r.stream = std::make_unique<MemorySource>("GIF89a", 100); // ends early
        return r;
    };
    // A word where the client reads a count of opening adverts.
    handler.answers["AcilisReklamAdet"] = [] { return value(std::string("üç")); };
    // Words under String columns and a fraction under a Double column, where the tab counts are
    // read.
    handler.answers["BalonGetir"] = [] {
        return oneRow({{"SEPET", FieldType::String, std::string("bir")},
                       {"YENI", FieldType::String, std::string("iki")},
                       {"KAMPANYA", FieldType::Double, 3.5},
                       {"DUYURU", FieldType::Int32, std::int64_t{4}},
                       {"BAKIYE", FieldType::String, std::string("beş")}});
    };
    std::unique_ptr<TForm1> form = openWindow();
    // One call for each of the four answered operations: no load asked a second time.
    EXPECT_EQ(handler.calls.load(), 4) << "every load asked once and gave up on its own";
    EXPECT_TRUE(messages.messages().empty()) << "the server was there: no connection message";
    // The captions keep their plain titles, with no "n=" count in front.
    EXPECT_EQ(form->caption(form->ssepet), QStringLiteral("Sepet"));
    EXPECT_EQ(form->caption(form->sTabbakiyeler), QStringLiteral("Bakiyeler"));
    EXPECT_TRUE(form->kayanyazi->items().isEmpty());
    EXPECT_EQ(form->_acilisadet, 0);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(StartupAnswers, TabCountsAreWholeNumbersWithoutGrouping)
{
    // 1234.6 under a Double column is expected to read as 1235, so the count is rounded to the
    // nearest whole number. 1000 and 123456 appear without group separators.
    handler.answers["BalonGetir"] = [] {
        return oneRow({{"SEPET", FieldType::Int32, std::int64_t{999}},
                       {"YENI", FieldType::Int32, std::int64_t{1000}},
                       {"KAMPANYA", FieldType::Int32, std::int64_t{123456}},
                       {"DUYURU", FieldType::Int32, std::int64_t{7}},
                       {"BAKIYE", FieldType::Double, 1234.6}});
    };
    std::unique_ptr<TForm1> form = openWindow();
    const struct {
        QWidget* page;
        const char* caption;
        int count;
    } expected[] = {
        {form->ssepet, "999=Sepet", 999},
        {form->syeniler, "1000=Yeni Stoklar", 1000},
        {form->skampanyali, "123456=Kampanyalı", 123456},
        {form->sTabSheetduyuru, "7=Duyurular", 7},
        {form->sTabbakiyeler, "1235=Bakiyeler", 1235},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(form->caption(e.page), QString::fromUtf8(e.caption));
        // The tab's count is checked as a number as well as through the caption text.
        EXPECT_EQ(form->sPageControl1->tabCounts(form->sPageControl1->indexOf(e.page)).count, e.count) << e.caption;
    }
}

TEST(UserInterfaceSafetyNet, AnExceptionOfAQueuedStepIsShownAndTheProgramGoesOn)
{
    MessageRecorder messages;
    bool after = false;
    // Both steps are queued with zero delay. `after` turning true shows the loop went on past the
    // step that threw.
    QTimer::singleShot(0, qApp, [] { throw std::logic_error("a column of another type"); });
    QTimer::singleShot(0, qApp, [&] { after = true; });
    EXPECT_TRUE(processUntil([&] { return after; }, 5000));
    // The throw is expected to produce exactly one message: the general error text, shown as an
    // error.
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, QString::fromUtf8(UnexpectedErrorText));
    EXPECT_EQ(messages.messages()[0].kind, mtError);
}

} // namespace
} // namespace zelvan::testing
