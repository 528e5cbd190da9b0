// The desk's customer reports against the real server: the date dialog, the arguments that reach the
// server, the PDF kept in the Documents folder and handed to the viewer, and every way a request fails.
#include "remote/ConnectionCheck.h"
#include "server/storage/Sqlite.h"
#include "tests/client/FaultRelay.h"
#include "tests/client/Shots.h"
#include "tests/main/InDialog.h"
#include "tests/main/MainWindowFixture.h"
#include "ui/salesrep/CustomerReports.h"
#include "ui/salesrep/Ttarihsec.h"
#include "ui/widgets/BackgroundTask.h"
#include "workstation/DocumentOpener.h"

#include <QDateTimeEdit>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace zelvan::testing {
namespace {

namespace fs = std::filesystem;
namespace sql = server::sqlite;

// The arguments of one RaporGetir call as the server received them.
struct SentReport {
    // Fields follow the order of the seven call parameters, which sentReports reads by index 0 to
    // 6; the defaulted == compares the doubles exactly, which works because the expected day
    // numbers are exact binary fractions.
    std::int32_t raporno = 0, bolum = 0, idno = 0, carino = 0;
    QString saticiadi;
    double tarih1 = 0, tarih2 = 0;
    friend bool operator==(const SentReport&, const SentReport&) = default;
};

// GoogleTest picks up this overload to print a SentReport in a failed EXPECT_EQ, so a mismatch
// shows all seven values instead of raw bytes.
void PrintTo(const SentReport& r, std::ostream* out)
{
    *out << "(" << r.raporno << ", " << r.bolum << ", " << r.idno << ", " << r.carino << ", \""
         << r.saticiadi.toStdString() << "\", " << r.tarih1 << ", " << r.tarih2 << ")";
}

// The day numbers of the dates the tests pick: 2025-03-01 09:00, 2025-03-14 10:30, 2025-03-31 18:00.
const QDateTime MarchFirst(QDate(2025, 3, 1), QTime(9, 0));
const QDateTime MarchFourteenth(QDate(2025, 3, 14), QTime(10, 30));
const QDateTime MarchEnd(QDate(2025, 3, 31), QTime(18, 0));
// The fraction is the time of day: 9:00 is 9/24 = 0.375, 10:30 is 10.5/24 = 0.4375 and 18:00 is
// 18/24 = 0.75; the whole parts differ by the days between the dates, 45730 - 45717 = 13 and 45747
// - 45717 = 30.
constexpr double MarchFirstDay = 45717.375;
constexpr double MarchFourteenthDay = 45730.4375;
constexpr double MarchEndDay = 45747.75;

using Entry = std::function<void(QWidget*, ClientSession&, const std::optional<FocusedCustomer>&)>;

// The three entries share one signature so that a test case can hold any of them; the first two
// pass the focused row on to the report call.
const Entry CariOzeti = [](QWidget* owner, ClientSession& s, const std::optional<FocusedCustomer>& row) {
    CariOzetiGoster(owner, s.bagc, s.sbilgi, row);
};
const Entry AlisSatis = [](QWidget* owner, ClientSession& s, const std::optional<FocusedCustomer>& row) {
    CariAlisSatisTablosu(owner, s.bagc, s.sbilgi, row);
};
// The row is ignored here, so the tests pass std::nullopt for it and the date dialog still comes
// up.
const Entry TopluAlacak = [](QWidget* owner, ClientSession& s, const std::optional<FocusedCustomer>&) {
    CariTopluAlacakVadeleri(owner, s.bagc, s.sbilgi);
};

// exitCode stays -1 when the program timed out or did not exit normally, so a check for 0 fails in
// both cases.
struct ProgramRun {
    int exitCode = -1;
    QString output;
};

ProgramRun runProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits at most 60000 ms; on a timeout the default ProgramRun, with -1 and no output, is
    // returned.
    if (!process.waitForFinished(60000))
        return {};
    // Only standard output is kept; the text checks read pdftotext's output from it.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput())};
}

class CustomerReportsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The fixture's SetUp comes first because the relay needs its port, and the insert below
        // needs its database and ids.
        MainWindowFixture::SetUp();
        relay = std::make_unique<FaultRelay>(port);
        // Every path handed to the viewer is recorded in call order; the return value tells the
        // code under test whether the viewer started, and a test turns it off through opens.
        setDocumentOpener([this](const QString& path) {
            opened.push_back(path);
            return opens;
        });
        // A sales invoice of 1,234.50 for a1 on 2025-03-01: the figure every report shows.
        write([&](sql::Database& db) {
            // The amounts are in kuruş: 123450 is 1,234.50, which the reports print as "1.234,50".
            sql::Statement(db, "INSERT INTO cari_hareket (cari_id, tarih, tur, evrak_no, borc_kr, alacak_kr, vade, "
                               "aciklama) VALUES (?1, '2025-03-01', 3, 'ZLV2025000001', 123450, 0, '2025-03-01', "
                               "'Satış faturası')")
                .bindAll(ids.a1)
                .run();
            // The customer's balance is raised by the same amount, so the movement and the stored
            // balance agree in every report.
            sql::Statement(db, "UPDATE cari SET borc_kr = borc_kr + 123450 WHERE id = ?1").bindAll(ids.a1).run();
        });
        // The dialogs are parented to this widget, and one test checks that the date dialog is
        // centred over it, so it is shown at a fixed size.
        owner.resize(800, 600);
        owner.show();
    }

    void TearDown() override
    {
        // Running transfers are awaited before the opener and the relay go, so a late answer still
        // finds both in place.
        waitForBackgroundTasks();
        setDocumentOpener({});
        relay.reset();
        MainWindowFixture::TearDown();
    }

    // The session of `user`, its calls passing the relay.
    std::unique_ptr<ClientSession> through(const std::string& user)
    {
        // Only the port changes: the session's calls go to the relay, which forwards them to the
        // server and records their bytes. Messages from the login are cleared so that each test
        // sees only its own.
        std::unique_ptr<ClientSession> session = loggedIn(user);
        session->bagc.setParam("Port", std::to_string(relay->port()));
        messages.clear();
        return session;
    }

    // Runs the entry and, when its date dialog comes up, sets the pickers and presses "Seç" (or
    // cancels it when `set` is empty); false when no dialog came up.
    bool choose(const Entry& entry, ClientSession& session, const std::optional<FocusedCustomer>& row,
                const std::function<void(Ttarihsec&)>& set)
    {
        // inDialog runs the entry and calls the handler once the Ttarihsec is up; its result is
        // false when no such dialog showed.
        return inDialog<Ttarihsec>(owner, [&] { entry(&owner, session, row); }, [&](Ttarihsec& dialog) {
            // An empty setter takes the cancel path, which the tests use to check that nothing is
            // sent.
            if (!set) {
                dialog.reject();
                return;
            }
            set(dialog);
            // Button1 is the "Seç" button, as the dialog test asserts.
            dialog.Button1->click();
        });
    }

    // The RaporGetir calls the client sent, read from its CALL frames (docs/protocol.md, section 2).
    std::vector<SentReport> sentReports() const
    {
        // clientBytes holds everything the client has sent through the relay since it was made,
        // earlier calls included; callers compare the size of the result before and after an
        // action.
        const std::string bytes = relay->clientBytes();
        std::vector<SentReport> sent;
        std::size_t at = 0;
        // Each frame is an 8-byte header followed by a JSON body whose length sits big-endian in
        // header bytes 4 to 7: bytes 00 00 01 2C give 300, and the next frame then starts at at +
        // 308.
        while (at + 8 <= bytes.size()) {
            const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
            const std::uint32_t length = byte(4) << 24 | byte(5) << 16 | byte(6) << 8 | byte(7);
            // A frame whose body is not complete yet ends the scan instead of reading past the
            // end.
            if (at + 8 + length > bytes.size())
                break;
            const QJsonObject call =
                QJsonDocument::fromJson(QByteArray(bytes.data() + at + 8, static_cast<qsizetype>(length))).object();
            // Only frames with 3 in header byte 3 and the RaporGetir command are counted; every
            // other call the client made is skipped.
            if (byte(3) == 3 && call.value(QStringLiteral("command")) == QStringLiteral("TServerMethods1.RaporGetir")) {
                const QJsonArray p = call.value(QStringLiteral("params")).toArray();
                const auto value = [&](qsizetype i) { return p.at(i).toObject().value(QStringLiteral("value")); };
                // A parameter count other than seven fails the test, but the frame is still read.
                EXPECT_EQ(p.size(), 7);
                sent.push_back({value(0).toInt(), value(1).toInt(), value(2).toInt(), value(3).toInt(),
                                value(4).toString(), value(5).toDouble(), value(6).toDouble()});
            }
            at += 8 + length;
        }
        return sent;
    }

    // The names are sorted so that the comparisons do not depend on directory order; a temporary
    // file left in Documents would show up among them.
    std::vector<std::string> documents() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(home / "Documents"))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    QString reportPath(std::int64_t number) const
    {
        // The name is "rapor" followed by the number passed in: with a customer numbered 5, report
        // 6 becomes rapor11.pdf, and the bulk report with customer 0 becomes rapor6.pdf.
        return QString::fromStdString((home / "Documents" / ("rapor" + std::to_string(number) + ".pdf")).string());
    }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        // An unreadable file gives an empty array, which fails the comparisons with earlier bytes
        // and the "%PDF" checks.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<FaultRelay> relay;
    // Parent of every dialog the entries open.
    QWidget owner;
    // Paths passed to the viewer, in call order.
    std::vector<QString> opened;
    // What the viewer reports back; true unless a test sets it false.
    bool opens = true;
};

// Returns a setter that puts d into the first picker; d is captured by value so the setter
// outlives this call.
const auto pickOne = [](const QDateTime& d) { return [d](Ttarihsec& t) { t.DateTimePicker1->setDateTime(d); }; };

TEST_F(CustomerReportsTest, EachEntrySendsItsArgumentsAndOpensTheSavedReport)
{
    struct Case {
        const char* name;
        std::string user;
        Entry entry;
        std::function<void(Ttarihsec&)> set;
        std::int32_t raporno;
        double tarih1, tarih2;
        // Chooses the expected carino: Row takes the focused row (a1), Identity the session's
        // customer (a2), All sends 0.
        enum { Row, Identity, All } customer;
        const char* seller;               // sent as saticiadi
        std::vector<const char*> printed; // in the PDF's text
    };
    const auto range = [](Ttarihsec& t) {
        t.DateTimePicker1->setDateTime(MarchFirst);
        t.DateTimePicker2->setDateTime(MarchEnd);
    };
    // Cari özeti sends report 6 with the same day twice, alış satış sends 7 with the range, and
    // toplu alacak sends 6 for customer 0; for MUDUR the seller goes out as "." and the PDF reads
    // "Tümü".
    const std::vector<Case> cases{
        {"cari-ozeti", "TEMSILCI", CariOzeti, pickOne(MarchFourteenth), 6, MarchFourteenthDay, MarchFourteenthDay,
         Case::Row, "TEMSILCI",
         {"Cari Özeti", "Tarih: 14.03.2025", "Yıldırım Oto Yedek Parça Ltd. Şti.", "Satıcı: TEMSILCI", "1.234,50 B"}},
        {"alis-satis", "TEMSILCI", AlisSatis, range, 7, MarchFirstDay, MarchEndDay, Case::Identity, "TEMSILCI",
         {"Cari Alış Satış Tablosu (Satıcılı)", "Tarih Aralığı: 01.03.2025 - 31.03.2025", "Satıcı: TEMSILCI",
          "120.01.0001", "1.234,50"}},
        {"toplu-alacak-temsilci", "TEMSILCI", TopluAlacak, pickOne(MarchFourteenth), 6, MarchFourteenthDay,
         MarchFourteenthDay, Case::All, "TEMSILCI",
         {"Cari Toplu Alacak Vadeleri", "Satıcı: TEMSILCI", "120.01.0001", "1.234,50"}},
        {"toplu-alacak-mudur", "MUDUR", TopluAlacak, pickOne(MarchFourteenth), 6, MarchFourteenthDay,
         MarchFourteenthDay, Case::All, ".", {"Cari Toplu Alacak Vadeleri", "Satıcı: Tümü", "120.01.0001", "1.234,50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The relay stays the same across cases, so its recorded bytes keep growing from case to
        // case.
        std::unique_ptr<ClientSession> session = through(c.user);
        // The customer the user works for is a2; the focused row is a1.
        session->sbilgi.setCARINO(ids.a2);
        const FocusedCustomer row{ids.a1, QStringLiteral("TEMSILCI")};
        const std::int32_t carino = c.customer == Case::Row ? ids.a1 : c.customer == Case::Identity ? ids.a2 : 0;
        const QString seller = QString::fromUtf8(c.seller);
        opened.clear();
        // The count before is needed to pick out the one call this case adds.
        const std::size_t before = sentReports().size();

        ASSERT_TRUE(choose(c.entry, *session, row, c.set));

        const std::vector<SentReport> sent = sentReports();
        ASSERT_EQ(sent.size(), before + 1);
        // raporno goes out both as raporno and as bolum, and idno is the session's Sirano.
        EXPECT_EQ(sent.back(), (SentReport{c.raporno, c.raporno, session->sbilgi.Sirano(), carino, seller, c.tarih1, c.tarih2}));
        EXPECT_TRUE(messages.texts().empty());
        // The saved file's number follows from the call: raporno + carino.
        const QString path = reportPath(std::int64_t{c.raporno} + carino);
        EXPECT_EQ(opened, std::vector<QString>{path});
        // pdfinfo exiting with 0 shows that the file reads as a PDF; pdftotext with -layout and
        // "-" writes the text to standard output.
        EXPECT_EQ(runProgram(QStringLiteral("pdfinfo"), {path}).exitCode, 0);
        const ProgramRun text = runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        ASSERT_EQ(text.exitCode, 0);
        for (const char* printed : c.printed)
            EXPECT_TRUE(text.output.contains(QString::fromUtf8(printed))) << printed << "\n" << text.output.toStdString();
        // Only when ZELVAN_SHOTS_DIR is set, page 1 is rendered at 60 dpi as a PNG named after the
        // case.
        if (const char* dir = std::getenv("ZELVAN_SHOTS_DIR"))
            runProgram(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                   QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                   QStringLiteral("1"), path,
                                                   QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(c.name)});
    }
    // Only the finished reports, no temporary left beside them.
    std::vector<std::string> kept{"rapor" + std::to_string(6 + ids.a1) + ".pdf",
                                  "rapor" + std::to_string(7 + ids.a2) + ".pdf", "rapor6.pdf"};
    // Both toplu alacak cases save rapor6.pdf, the second over the first, so the four cases leave
    // three files.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(documents(), kept);
}

TEST_F(CustomerReportsTest, NothingIsSentWithoutAFocusedCustomerOrWhenTheDateDialogIsCancelled)
{
    struct Case {
        const char* name;
        Entry entry;
        std::optional<FocusedCustomer> row;
        bool dialog; // the date dialog comes up (and is cancelled)
    };
    const std::vector<Case> cases{
        {"ozeti, no row", CariOzeti, std::nullopt, false},
        {"ozeti, CARINO 0", CariOzeti, FocusedCustomer{0, QStringLiteral("TEMSILCI")}, false},
        {"ozeti, CARINO negative", CariOzeti, FocusedCustomer{-3, QStringLiteral("TEMSILCI")}, false},
        {"alis satis, no row", AlisSatis, std::nullopt, false},
        {"alis satis, CARINO 0", AlisSatis, FocusedCustomer{0, QStringLiteral("TEMSILCI")}, false},
        {"ozeti, cancelled", CariOzeti, FocusedCustomer{ids.a1, QStringLiteral("TEMSILCI")}, true},
        {"alis satis, cancelled", AlisSatis, FocusedCustomer{ids.a1, QStringLiteral("TEMSILCI")}, true},
        {"toplu alacak, cancelled", TopluAlacak, std::nullopt, true},
    };
    std::unique_ptr<ClientSession> session = through("TEMSILCI");
    // The session has a customer of its own, so a missing row, not the session, is what stops the
    // first cases.
    session->sbilgi.setCARINO(ids.a1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty setter cancels any dialog that comes up; the result must match whether one was
        // expected.
        EXPECT_EQ(choose(c.entry, *session, c.row, {}), c.dialog);
    }
    // No call reached the server at all, not even for the cancelled cases.
    EXPECT_TRUE(relay->operations().empty());
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(documents().empty());
}

TEST_F(CustomerReportsTest, AFailedTransferIsToldAndKeepsTheEarlierReport)
{
    using Kind = FaultRelay::Kind;
    struct Case {
        const char* name;
        FaultRelay::Fault fault;
        std::vector<QString> said;
    };
    // A refused session expects no message, while the other faults show either the server's text
    // or the connection message.
    const std::vector<Case> cases{
        {"cut short", {Kind::TruncateStream, "RaporGetir"}, {QStringLiteral("Rapor eksik indirildi, kaydedilmedi.")}},
        {"refused", {Kind::ErrorAnswer, "RaporGetir", "EServerError", "Rapor hazırlanamadı"},
         {QStringLiteral("Rapor hazırlanamadı")}},
        {"dropped inside the data", {Kind::DropInAnswer, "RaporGetir"}, {QString::fromUtf8(ConnectionFailedText)}},
        {"garbage", {Kind::Garbage, "RaporGetir"}, {QString::fromUtf8(ConnectionFailedText)}},
        {"session ended", {Kind::ErrorAnswer, "RaporGetir", SessionRefusedClass, "Oturum sona erdi"}, {}},
    };
    std::unique_ptr<ClientSession> session = through("TEMSILCI");
    const FocusedCustomer row{ids.a1, QStringLiteral("TEMSILCI")};
    // A good report is saved first, so there is a file whose bytes a failed transfer must leave
    // untouched.
    ASSERT_TRUE(choose(CariOzeti, *session, row, pickOne(MarchFourteenth)));
    const QString path = reportPath(6 + ids.a1);
    const QByteArray earlier = contents(path);
    ASSERT_TRUE(earlier.startsWith("%PDF"));
    ASSERT_EQ(opened.size(), 1u);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new session through the relay, so every fault meets a session that no
        // earlier fault has touched.
        std::unique_ptr<ClientSession> fresh = through("TEMSILCI");
        relay->inject(c.fault);
        // Another day, so that a report that did come through would differ.
        ASSERT_TRUE(choose(CariOzeti, *fresh, row, pickOne(MarchEnd)));
        // The fault is removed right away so that it cannot reach the next case's login.
        relay->clear();
        // A hit count above zero shows that the fault fired, so the checks below test its
        // handling.
        EXPECT_GT(relay->hits(), 0);
        EXPECT_EQ(messages.texts(), c.said);
        EXPECT_EQ(opened.size(), 1u);
        // The bytes, the single viewer call and the single file all show that the failed transfer
        // changed nothing.
        EXPECT_EQ(contents(path), earlier);
        EXPECT_EQ(documents(), std::vector<std::string>{"rapor" + std::to_string(6 + ids.a1) + ".pdf"});
    }
}

TEST_F(CustomerReportsTest, ACancelledTransferKeepsNothingAndSaysNothing)
{
    std::unique_ptr<ClientSession> session = through("MUDUR");
    // The server's answer is held at the relay, so the transfer is still waiting when it is cancelled.
    relay->allow(0);
    bool dateShown = false;
    // The progress dialog is awaited around the whole choice: it comes up while the held answer
    // keeps the transfer waiting.
    const bool progressShown = inDialog<QProgressDialog>(
        owner, [&] { dateShown = choose(TopluAlacak, *session, std::nullopt, pickOne(MarchFourteenth)); },
        [&](QProgressDialog& progress) {
            EXPECT_EQ(progress.labelText(), QStringLiteral("Rapor hazırlanıyor..."));
            saveShot(progress.grab(), "rapor-hazirlaniyor");
            progress.cancel();
        });
    EXPECT_TRUE(dateShown);
    EXPECT_TRUE(progressShown);
    // Answers are let through again after the cancel, and the background task is awaited, so a
    // result arriving late would still show in the checks below.
    relay->allow(FaultRelay::Unlimited);
    waitForBackgroundTasks();
    // The call did go out once; it is the result that must be dropped.
    EXPECT_EQ(sentReports().size(), 1u);
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(documents().empty());
}

TEST_F(CustomerReportsTest, AViewerThatCannotStartIsToldAndTheReportStays)
{
    // The viewer now reports that it did not start.
    opens = false;
    std::unique_ptr<ClientSession> session = through("MUDUR");
    ASSERT_TRUE(choose(TopluAlacak, *session, std::nullopt, pickOne(MarchFourteenth)));
    // The bulk report goes out with customer 0, so it is saved as rapor6.pdf.
    const QString path = reportPath(6);
    EXPECT_EQ(opened, std::vector<QString>{path});
    EXPECT_EQ(messages.texts(), std::vector<QString>{QStringLiteral("Rapor açılamadı: ") + path});
    EXPECT_TRUE(contents(path).startsWith("%PDF"));
}

TEST_F(CustomerReportsTest, TheDateDialogStartsAtNowWithTheFirstPickerFocused)
{
    struct Case {
        const char* name;
        Entry entry;
        bool secondRow;
    };
    const std::vector<Case> cases{
        {"cari ozeti", CariOzeti, false},
        {"alis satis", AlisSatis, true},
        {"toplu alacak", TopluAlacak, false},
    };
    std::unique_ptr<ClientSession> session = through("TEMSILCI");
    const FocusedCustomer row{ids.a1, QStringLiteral("TEMSILCI")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // before and after bracket the dialog's showing, so the pickers' dates are checked between
        // the two dates even when midnight falls between them.
        const QDateTime before = QDateTime::currentDateTime();
        const bool shown = inDialog<Ttarihsec>(owner, [&] { c.entry(&owner, *session, row); }, [&](Ttarihsec& d) {
            const QDateTime after = QDateTime::currentDateTime();
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Tarih Seç"));
            EXPECT_TRUE(d.windowFlags().testFlag(Qt::Tool));
            EXPECT_EQ(d.Label1->text(), QStringLiteral("Tarih 1:"));
            EXPECT_EQ(d.Label2->text(), QStringLiteral("Tarih 1:"));
            EXPECT_EQ(d.Button1->text(), QStringLiteral("Seç"));
            EXPECT_EQ(d.DateTimePicker1->objectName(), QStringLiteral("DateTimePicker1"));
            EXPECT_EQ(d.DateTimePicker2->objectName(), QStringLiteral("DateTimePicker2"));
            for (const QDateTimeEdit* picker : {d.DateTimePicker1, d.DateTimePicker2}) {
                EXPECT_LE(before.date(), picker->date());
                EXPECT_LE(picker->date(), after.date());
            }
            EXPECT_TRUE(d.DateTimePicker1->isVisible());
            // Only alış satış takes a range, so only its second label and picker are shown.
            EXPECT_EQ(d.Label2->isVisible(), c.secondRow);
            EXPECT_EQ(d.DateTimePicker2->isVisible(), c.secondRow);
            EXPECT_EQ(d.focusWidget(), d.DateTimePicker1);
            // Centred over its owner.
            EXPECT_LE((d.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);
            saveShot(d.grab(), c.secondRow ? "tarihsec-iki-tarih" : "tarihsec-tek-tarih");
            // Each dialog is rejected, so no report is asked for and the relay records no
            // operation.
            d.reject();
        });
        EXPECT_TRUE(shown);
    }
    EXPECT_TRUE(relay->operations().empty());
}

} // namespace
} // namespace zelvan::testing
