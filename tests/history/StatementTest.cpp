// The account statement: the running balance and its footer, the way into a row's document, and the
// invoice and collection windows, against the real server.
#include "remote/ConnectionCheck.h"
#include "server/core/Clock.h"
#include "server/storage/Sqlite.h"
#include "tests/client/Shots.h"
#include "tests/export/ReadBack.h"
#include "tests/history/ExportCheck.h"
#include "tests/main/InDialog.h"
#include "tests/main/MainWindowFixture.h"
#include "tests/server/ClosedPort.h"
#include "ui/history/RunningBalance.h"
#include "ui/history/StatementScreen.h"
#include "ui/history/Tayrinti_fatura.h"
#include "ui/history/Tayrinti_tahsilat.h"
#include "ui/widgets/BusyIndicator.h"
#include "ui/widgets/CaptionValueGroup.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/GridColumns.h"
#include "workstation/NumberFormat.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <array>
#include <optional>

namespace zelvan::testing {
namespace {

namespace sql = server::sqlite;

// ---- The running balance and the footer's net

LocalTable statementOf(const std::vector<std::pair<double, double>>& movements)
{
    // Columns are defined in this order so that the tests can read BAKIYE as column 2 and D as
    // column 3 by index; D holds one character.
    LocalTable t;
    t.define({{"BORC", FieldType::Double}, {"ALACAK", FieldType::Double}, {"BAKIYE", FieldType::Double},
              {"D", FieldType::String, 1}});
    for (const auto& [borc, alacak] : movements) {
        t.append();
        t.setFieldValue("BORC", borc);
        t.setFieldValue("ALACAK", alacak);
        t.setFieldValue("BAKIYE", 999.0); // the server's value, overwritten
        // Every row starts with the mark X, which no expectation uses, so any mark that a check
        // sees was written by runBalance.
        t.setFieldValue("D", std::string("X"));
        t.post();
    }
    return t;
}

TEST(RunningBalance, SumsDebitLessCreditInTableOrderAndMarksItsSign)
{
    // Traced: 100 − 0 = 100, 100 − 60 = 40, 40 − 40 = 0, 0 − 25 = −25. B marks a positive balance,
    // a space marks zero and A marks a negative one.
    LocalTable t = statementOf({{100, 0}, {0, 60}, {0, 40}, {0, 25}});
    // The cursor is left on the last row. runBalance still sums from row 0 and, as the check after
    // the loop shows, leaves the cursor on row 0.
    t.setRecNo(3);
    runBalance(t);
    const std::array<double, 4> balances{100, 40, 0, -25};
    const std::array<const char*, 4> marks{"B", "B", " ", "A"};
    for (std::size_t row = 0; row < balances.size(); ++row) {
        EXPECT_EQ(t.number(row, 2), balances[row]) << row;
        EXPECT_EQ(t.text(row, 3), marks[row]) << row;
    }
    EXPECT_EQ(t.recNo(), 0u);

    // Amounts whose binary sums leave noise: a settled account is settled.
    LocalTable settled = statementOf({{0.1, 0}, {0.2, 0}, {0, 0.3}, {100.10, 0}, {0, 60.05}, {0, 40.05}});
    // In binary, 0.1 + 0.2 − 0.3 is not exactly zero, and neither is 100.10 − 60.05 − 40.05. The
    // checks below require an exact 0.0 and a blank mark, so runBalance must not carry that
    // remainder into the balance or its sign.
    runBalance(settled);
    EXPECT_EQ(settled.number(2, 2), 0.0);
    EXPECT_EQ(settled.text(2, 3), " ");
    EXPECT_EQ(settled.number(5, 2), 0.0);
    EXPECT_EQ(settled.text(5, 3), " ");

    // An empty statement stays empty: runBalance neither fails nor appends a row.
    LocalTable empty = statementOf({});
    runBalance(empty);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(RunningBalance, TheFooterShowsTheNetInTheGeneralFormAndItsMark)
{
    struct Case {
        double debit, credit;
        const char* net;
        const char* mark;
    };
    // The net is debit − credit in the general form: a comma for decimals, no thousands dot and no
    // trailing zeros. For example, 1234567.5 − 0.25 gives 1234567,25 and 125 − 100 gives 25. Every
    // mark for a number carries a leading space.
    for (const Case c : {Case{100, 125, "-25", " A"}, Case{125, 100, "25", " B"}, Case{0, 0, "0", " "},
                         Case{1234567.5, 0.25, "1234567,25", " B"},
                         // Sums with binary noise show the kuruş, not the noise.
                         Case{3260381.29, 2550862.45, "709518,84", " B"}, Case{0.1 + 0.2, 0.3, "0", " "}}) {
        SCOPED_TRACE(c.net);
        // 3260381.29 − 2550862.45 is computed in doubles, so the text must come out at 709518,84
        // and not show the binary tail.
        const QString net = netBalanceText(c.debit, c.credit);
        EXPECT_EQ(net, QString::fromUtf8(c.net));
        EXPECT_EQ(netMarkText(net), QString::fromUtf8(c.mark));
    }
    // A text that is not a number gets a bare B, without the leading space that the numeric cases
    // carry.
    EXPECT_EQ(netMarkText(QStringLiteral("yok")), QStringLiteral("B"));
}

TEST(RunningBalance, RefusesAnAnswerItCannotWriteTheBalanceInto)
{
    LocalTable t = statementOf({{1, 0}});
    // The call passes when BAKIYE is a Double and a D column exists.
    EXPECT_NO_THROW(checkBalanceColumns(t, "CariEkstreVer"));
    // BAKIYE is redefined as Int32 while D is kept: the column is present, but the answer is still
    // refused.
    t.define({{"BORC", FieldType::Double}, {"ALACAK", FieldType::Double}, {"BAKIYE", FieldType::Int32},
              {"D", FieldType::String, 1}});
    EXPECT_THROW(checkBalanceColumns(t, "CariEkstreVer"), std::runtime_error);
    // With BAKIYE a Double again but D dropped, the answer is also refused.
    t.define({{"BORC", FieldType::Double}, {"ALACAK", FieldType::Double}, {"BAKIYE", FieldType::Double}});
    EXPECT_THROW(checkBalanceColumns(t, "CariEkstreVer"), std::runtime_error);
}

TEST(StatementDocuments, TheTypeNameDecidesWhichDocumentOpens)
{
    struct Case {
        const char* turadi;
        StatementDocument document;
    };
    // The collection names are matched exactly and by case: lower-case tahsilat and a trailing
    // space both open nothing. The invoice cases all carry a capital Fatura somewhere in the name,
    // while lower-case fatura, Devir and the empty name open nothing.
    for (const Case c : {Case{"Tahsilat", StatementDocument::Collection}, Case{"Tediye", StatementDocument::Collection},
                         Case{"tahsilat", StatementDocument::None}, Case{"Tahsilat ", StatementDocument::None},
                         Case{"Fatura", StatementDocument::Invoice}, Case{"Satış Faturası", StatementDocument::Invoice},
                         Case{"Satış İade Faturası", StatementDocument::Invoice}, Case{"fatura", StatementDocument::None},
                         Case{"Devir", StatementDocument::None}, Case{"", StatementDocument::None}}) {
        EXPECT_EQ(documentOf(QString::fromUtf8(c.turadi)), c.document) << c.turadi;
    }
}

// ---- The tab and the windows against the real server

// The class of the modal window an action brings up, closed at once; empty when none came up.
QString windowOpenedBy(const std::function<void()>& action)
{
    // The action is expected to block inside a modal window's own event loop. The timer fires
    // within that loop, so it can see and close the window.
    QString opened;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        // Only the first modal window is recorded and closed. Rejecting it ends its exec, so the
        // action returns.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && opened.isEmpty()) {
            // The meta-object class name includes the namespace, as in zelvan::Tayrinti_tahsilat,
            // and that is the form the callers compare against.
            opened = QString::fromLatin1(modal->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        }
    });
    // If the action opens no modal window, it returns straight away and the result stays empty.
    // The timer stops when it is destroyed at the end of the function.
    timer.start();
    action();
    return opened;
}

// These ids must match the literal ids that writeDocuments inserts. Movements pass them as
// kaynak_id, and pointFirstRowAt writes them into IDNO.
constexpr std::int32_t Invoice = 70;          // BAYI's invoice, two lines
constexpr std::int32_t OtherInvoice = 71;     // BAYI3's
constexpr std::int32_t Collection = 80;       // BAYI's collection, two items
constexpr std::int32_t Payment = 81;          // BAYI's payment, one item
constexpr std::int32_t OtherCollection = 82;  // BAYI3's

class StatementTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The first four characters of the local date are taken as the year. The movements are
        // dated March 1 of the year before it.
        previousYear = std::to_string(std::stoi(server::localToday().substr(0, 4)) - 1);
        // Every test gets the same invoices and collections. Only some tests add the movements
        // that point at them.
        writeDocuments();
    }

    // BAYI's movements of the running-balance example, all on one day: the server keeps them in the
    // order they were written.
    void writeExampleStatement()
    {
        // The amounts are in kuruş: 10000 is 100,00 and 2500 is 25,00, the same figures as the
        // running-balance example above. The tab test shows types 3, 5, 6 and 7 as Satış Faturası,
        // Tahsilat, Tediye and Virman.
        movement(3, 10000, 0, Invoice, "ZLV2026000070");
        movement(5, 0, 6000, Collection, "THS-80");
        movement(6, 0, 4000, Payment, "TDY-81");
        movement(7, 0, 2500, std::nullopt, "V-1");
    }

    void movement(int type, std::int64_t debit, std::int64_t credit, std::optional<std::int64_t> source,
                  const std::string& document)
    {
        write([&](sql::Database& db) {
            sql::Statement s(db, "INSERT INTO cari_hareket (cari_id, tarih, tur, evrak_no, borc_kr, alacak_kr, kaynak_id, "
                                 "vade, aciklama) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?2, ?8)");
            // bindAll fills parameters 1 to 6 in order. Parameter 2 is also used for vade, so each
            // movement falls due on its own date.
            s.bindAll(ids.a1, previousYear + "-03-01", type, document, debit, credit);
            // Virman has no source document, so its kaynak_id is NULL rather than a number.
            if (source)
                s.bind(7, *source);
            else
                s.bindNull(7);
            s.bind(8, "Hareket " + document).run();
            // The account's stored debit and credit grow with every movement. Their difference
            // therefore equals the last running balance, which the tab test checks: 10000 − 12500
            // = −2500 kuruş.
            sql::Statement(db, "UPDATE cari SET borc_kr = borc_kr + ?2, alacak_kr = alacak_kr + ?3 WHERE id = ?1")
                .bindAll(ids.a1, debit, credit)
                .run();
        });
    }

    // The documents behind the statement rows; the invoice's totals are the server's sums of its lines.
    void writeDocuments()
    {
        write([&](sql::Database& db) {
            // Invoice 70 belongs to BAYI and has a representative and 45 days' term. Invoice 71
            // belongs to the other account. Both store zero totals, so any total that is shown
            // must be summed by the server.
            sql::Statement(db, "INSERT INTO fatura (id, cari_id, evrak_no, tip, tarih, saat, vade_gun, temsilci_id, "
                               "toplam_kr, toplam_indirim_kr, matrah_kr, kdv_tutar_kr, kdv_dahil_kr) VALUES "
                               "(70, ?1, 'ZLV2026000070', 1, '2026-02-03', '14:05:09', 45, ?2, 0, 0, 0, 0, 0), "
                               "(71, ?3, 'ZLV2026000071', 1, '2026-02-04', '09:00:00', 0, NULL, 0, 0, 0, 0, 0)")
                .bindAll(ids.a1, ids.temsilci, ids.a3)
                .run();
            // 3 × 100,00 less 10 % then 5 %, 2 % surcharge: net 261,63. 20 × 45,50 plain: net 910,00.
            sql::Statement line(db, "INSERT INTO fatura_satir (fatura_id, sira, stok_id, miktar, birim_fiyat_kr, tutar_kr, "
                                    "indirim1_oran, indirim2_oran, toplam_indirim_kr, masraf1_oran, toplam_masraf_kr, "
                                    "net_birim_fiyat_kr, net_tutar_kr, kdv_oran, vergi_kr, aciklama) "
                                    "VALUES (70, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, 1800, ?13, ?14)");
            // Rates are in hundredths of a percent: 1000 is 10 %, 500 is 5 %, 200 is 2 % and 1800
            // is 18 %. Traced: 30000 − 3000 = 27000, then − 1350 = 25650 (4350 in discounts).
            // Adding 513 gives 26163, which is 8721 for each of the 3 units. 18 % of that is 4709.
            line.bindAll(1, ids.fren, 3, 10000, 30000, 1000, 500, 4350, 200, 513, 8721, 26163, 4709, "ön & arka").run();
            // Reset clears the statement's previous run so that it can be bound and run again for
            // the second line.
            line.reset();
            // 20 × 4550 = 91000, with 18 % tax 16380. Over both lines the gross is 1.210,00, and
            // the net 1171,63 plus tax 210,89 gives 1.382,52.
            line.bindAll(2, ids.filtre, 20, 4550, 91000, 0, 0, 0, 0, 0, 4550, 91000, 16380, "").run();
            // Type 1 is a collection and type 2 a payment, in line with the constants above.
            // Record 82 belongs to the other account.
            sql::Statement(db, "INSERT INTO tahsilat (id, cari_id, tur, evrak_no, tarih, saat, toplam_kr) VALUES "
                               "(80, ?1, 1, 'THS-80', '2026-02-05', '11:12:13', 150000), "
                               "(81, ?1, 2, 'TDY-81', '2026-02-06', '08:00:00', 5000), "
                               "(82, ?2, 1, 'THS-82', '2026-02-06', '08:00:00', 5000)")
                .bindAll(ids.a1, ids.a3)
                .run();
            // Collection 80's items are inserted with sira 2 first. The collection window test
            // expects Nakit before Çek, so the window orders items by sira and not by insertion.
            db.exec("INSERT INTO tahsilat_kalem (tahsilat_id, sira, cins, vade, tutar_kr, ref, aciklama) VALUES "
                    "(80, 2, 'Çek', '2026-04-30', 100000, 'ÇEK-778899', 'Mart çeki'), "
                    "(80, 1, 'Nakit', '2026-02-05', 50000, '', 'Peşin'), "
                    "(81, 1, 'Havale/EFT', '2026-02-06', 5000, 'EFT-1', 'İade'), "
                    "(82, 1, 'Nakit', '2026-02-06', 5000, '', '')");
        });
    }

    static StatementScreen& screen(TForm1& form) { return *form.statementScreen; }
    static DataGrid& grid(TForm1& form) { return *screen(form).cxGridEkstre; }

    // Shows the tab and waits for its load.
    void showTab(TForm1& form)
    {
        // Switching to the statement page is what starts the load.
        form.sPageControl1->setCurrentWidget(form.sccariekstre);
        // An ASSERT in a helper ends only the helper: if the wait fails, the calling test carries
        // on.
        ASSERT_TRUE(waitUntil([&] { return !screen(form).loading(); }));
    }

    // Points row 0 of the loaded statement at a document of type `turadi` and focuses it.
    static void pointFirstRowAt(TForm1& form, const char* turadi, std::int32_t idno)
    {
        // Row 0 is rewritten in place, so a single loaded row can stand for any type and document
        // id without a new server round trip.
        LocalTable& t = screen(form).EKSTRE;
        t.setRecNo(0);
        t.edit();
        t.setFieldValue("TURADI", std::string(turadi));
        t.setFieldValue("IDNO", std::int64_t{idno});
        t.post();
        // The grid is refreshed before row 0 is focused, so that the focused row shows the edited
        // values. The popup action works on the focused row.
        grid(form).refresh();
        grid(form).setFocusedTableRow(0);
    }

    // The server's own totals of an invoice, in the money format.
    std::vector<QString> serverTotals(std::int32_t invoice)
    {
        // The totals are read through a session of their own, separate from the window under test.
        Session s = as("BAYI");
        const LocalTable& alt = s->FaturaAltGetir(invoice);
        std::vector<QString> shown;
        // Only row 0 is read. Each column becomes one formatted total, and the invoice test
        // expects five of them, compared line by line with the window's totals panel.
        for (std::size_t col = 0; col < alt.columnCount(); ++col)
            shown.push_back(formatDisplay(alt.number(0, col), MoneyDisplayFormat));
        return shown;
    }

    std::string previousYear;
};

TEST_F(StatementTest, ShowingTheTabRunsTheBalanceOverTheRowsInTheServersOrder)
{
    writeExampleStatement();
    // Narrow, so that a date's share by weight alone would cut it.
    std::unique_ptr<TForm1> form = open("BAYI", 800);
    showTab(*form);
    DataGrid& g = grid(*form);
    EXPECT_TRUE(g.isEnabled());
    EXPECT_FALSE(form->gifekstre->running());
    // The shares are fitted with the rows in the grid: dates are shown whole.
    EXPECT_GT(g.columnWidth("TARIH"), g.fontMetrics().horizontalAdvance(g.cellText(0, "TARIH")));
    struct Row {
        const char* turadi;
        const char* borc;
        const char* alacak;
        const char* bakiye;
        const char* d;
    };
    // The amounts appear with two decimals, as the movements' kuruş divided by 100, and the
    // balances follow the running-balance example.
    const std::array<Row, 4> expected{{{"Satış Faturası", "100,00", "0,00", "100,00", "B"},
                                       {"Tahsilat", "0,00", "60,00", "40,00", "B"},
                                       {"Tediye", "0,00", "40,00", "0,00", " "},
                                       {"Virman", "0,00", "25,00", "-25,00", "A"}}};
    // The check goes through tableRowAt, so a view that had been sorted would show up here even
    // though the table itself is unchanged. The ASSERT inside the lambda leaves only the lambda.
    const auto expectServerOrder = [&] {
        ASSERT_EQ(g.shownRowCount(), expected.size());
        for (std::size_t shown = 0; shown < expected.size(); ++shown) {
            SCOPED_TRACE(shown);
            const std::size_t row = g.tableRowAt(shown);
            const Row& e = expected[shown];
            EXPECT_EQ(g.cellText(row, "TURADI"), QString::fromUtf8(e.turadi));
            EXPECT_EQ(g.cellText(row, "BORC"), QString::fromUtf8(e.borc));
            EXPECT_EQ(g.cellText(row, "ALACAK"), QString::fromUtf8(e.alacak));
            EXPECT_EQ(g.cellText(row, "BAKIYE"), QString::fromUtf8(e.bakiye));
            EXPECT_EQ(g.cellText(row, "D"), QString::fromUtf8(e.d));
        }
    };
    expectServerOrder();
    // The footer sums the columns, 100,00 against 125,00. The net appears in the general form, −25
    // without decimals, with its mark A.
    EXPECT_EQ(g.footerText("BORC"), QStringLiteral("100,00"));
    EXPECT_EQ(g.footerText("ALACAK"), QStringLiteral("125,00"));
    EXPECT_EQ(g.footerText("BAKIYE"), QStringLiteral("-25"));
    EXPECT_EQ(g.footerText("D"), QStringLiteral(" A"));

    // The last running balance is the account's own balance as the server keeps it.
    server::Storage::Lease r = storage().reader();
    const std::int64_t balance = *r->queryInteger("SELECT borc_kr - alacak_kr FROM cari WHERE id = ?1", ids.a1);
    const LocalTable& t = screen(*form).EKSTRE;
    // BAKIYE is in lira and the stored balance is in kuruş, hence the factor of 100: −25 × 100 =
    // −2500.
    EXPECT_EQ(RowValues(t, t.rowCount() - 1).number("BAKIYE") * 100, static_cast<double>(balance));

    // Header clicks leave the rows where the server put them.
    QHeaderView& header = *g.view()->horizontalHeader();
    for (const char* key : {"BORC", "TURADI", "BAKIYE"}) {
        const int section = g.columnIndex(key);
        // Six pixels inside the section's left edge, at mid-height, lands on the caption rather
        // than on a section border.
        const QPoint inCaption(header.sectionViewportPosition(section) + 6, header.height() / 2);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, inCaption);
        // Two clicks would be enough to try both sort directions. After each pair, the rows must
        // still be in the server's order.
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, inCaption);
        expectServerOrder();
    }
    EXPECT_FALSE(header.isSortIndicatorShown());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(StatementTest, AnEmptyStatementShowsAZeroBalanceAndNoMark)
{
    // No movements are written for BAYI3, so its statement comes back empty.
    std::unique_ptr<TForm1> form = open("BAYI3");
    showTab(*form);
    EXPECT_EQ(grid(*form).shownRowCount(), 0u);
    // An empty statement's net is 0 in the general form, and its mark is a blank with no letter.
    EXPECT_EQ(grid(*form).footerText("BAKIYE"), QStringLiteral("0"));
    EXPECT_EQ(grid(*form).footerText("D"), QStringLiteral(" "));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(StatementTest, TheRowsTypeOpensItsDocumentThroughThePopupAndTheDoubleClick)
{
    writeExampleStatement();
    std::unique_ptr<TForm1> form = open("BAYI");
    showTab(*form);
    StatementScreen& s = screen(*form);
    struct Case {
        const char* turadi;
        std::int32_t idno;
        const char* opens;
    };
    // Lower-case tahsilat and Virman open no window, even though the first of them carries a real
    // collection id.
    for (const Case c : {Case{"Tahsilat", Collection, "zelvan::Tayrinti_tahsilat"},
                         Case{"Tediye", Payment, "zelvan::Tayrinti_tahsilat"}, Case{"tahsilat", Collection, ""},
                         Case{"Fatura", Invoice, "zelvan::Tayrinti_fatura"},
                         Case{"Satış Faturası", Invoice, "zelvan::Tayrinti_fatura"}, Case{"Virman", 0, ""}}) {
        SCOPED_TRACE(c.turadi);
        pointFirstRowAt(*form, c.turadi, c.idno);
        // The popup's single action is triggered directly, with no menu shown.
        EXPECT_EQ(windowOpenedBy([&] { s.HareketIncele1->trigger(); }), QString::fromLatin1(c.opens));
    }
    EXPECT_EQ(s.popekstre->actions().size(), 1);
    EXPECT_EQ(s.HareketIncele1->text(), QStringLiteral("Hareket İncele"));

    // A double-click on the second row: the collection of that row.
    QTableView& view = *grid(*form).view();
    // Row 1 still holds the server's Tahsilat, whose source is the collection, because
    // pointFirstRowAt changes only row 0.
    const QRect cell = view.visualRect(view.model()->index(1, grid(*form).columnIndex("TURADI")));
    EXPECT_EQ(windowOpenedBy([&] {
                  // The single click is made before the double-click, at the same point.
                  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
                  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cell.center());
              }),
              QStringLiteral("zelvan::Tayrinti_tahsilat"));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(StatementTest, TheInvoiceWindowShowsItsLinesItsInformationAndTheServersTotals)
{
    writeExampleStatement();
    std::unique_ptr<TForm1> form = open("BAYI");
    showTab(*form);
    // Row 0 is the invoice movement, whose source is invoice 70.
    grid(*form).setFocusedTableRow(0);
    const std::vector<QString> totals = serverTotals(Invoice);
    ASSERT_EQ(totals.size(), 5u);
    // 1.210,00 is the gross of both lines. 1.382,52 is the net plus tax, as traced at the line
    // inserts.
    EXPECT_EQ(totals[0], QStringLiteral("1.210,00"));
    EXPECT_EQ(totals[4], QStringLiteral("1.382,52"));
    ASSERT_TRUE(inDialog<Tayrinti_fatura>(*form, [&] { screen(*form).HareketIncele1Click(); }, [&](Tayrinti_fatura& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Evrak Ayrıntısı"));
        const DataGrid& lines = *w.cxGrid1;
        ASSERT_EQ(lines.shownRowCount(), 2u);
        EXPECT_EQ(lines.cellText(0, "STOKHAR_TLTUTAR"), QStringLiteral("300,00"));
        EXPECT_EQ(lines.cellText(1, "STOKHAR_MIKTAR"), QStringLiteral("20,00"));
        // The OEMNO footer counts the lines. The quantity footer sums them: 3 + 20 = 23,00.
        EXPECT_EQ(lines.footerText("OEMNO"), QStringLiteral("2"));
        EXPECT_EQ(lines.footerText("STOKHAR_MIKTAR"), QStringLiteral("23,00"));
        EXPECT_TRUE(lines.columnVisible("STOKHAR_INDIRIM1"));
        // OZELKOD is hidden yet offered in the column chooser. %İnd3 and Satıcısı are not offered
        // at all. The caption %İnd1 is matched with its trailing space.
        EXPECT_FALSE(lines.columnVisible("OZELKOD"));
        EXPECT_TRUE(lines.chooserCaptions().contains(QStringLiteral("Özel Kod")));
        EXPECT_TRUE(lines.chooserCaptions().contains(QStringLiteral("%İnd1 ")));
        EXPECT_FALSE(lines.chooserCaptions().contains(QStringLiteral("%İnd3")));
        EXPECT_FALSE(lines.chooserCaptions().contains(QStringLiteral("Satıcısı")));

        // The date is the invoice's own date, in the locale's short form, and not the movement's
        // date. The last value is the invoice's 45 days' term.
        const std::array<QString, 5> information{QLocale().toString(QDate(2026, 2, 3), QLocale::ShortFormat),
                                                 QStringLiteral("Satış Faturası"), QStringLiteral("TEMSILCI Soyadı"),
                                                 QStringLiteral("ZLV2026000070"), QStringLiteral("45")};
        EXPECT_EQ(w.evrakBilgileri->title(), QStringLiteral("Evrak Bilgileri"));
        for (int line = 0; line < 5; ++line) {
            EXPECT_EQ(w.evrakBilgileri->value(line)->text(), information[static_cast<std::size_t>(line)]) << line;
            EXPECT_EQ(w.toplamlar->value(line)->text(), totals[static_cast<std::size_t>(line)]) << line;
        }

        const QRect area = w.screen()->geometry();
        // The window is placed against the screen's full geometry: 40 from the left, 80 narrower
        // and 150 shorter.
        EXPECT_EQ(w.geometry().left(), area.left() + 40);
        EXPECT_EQ(w.geometry().width(), area.width() - 80);
        EXPECT_EQ(w.geometry().height(), area.height() - 150);
        w.Kapat->click();
    }));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(StatementTest, AnInvoiceWithoutLinesOrTotalsShowsEmptyInformationAndZeroTotals)
{
    writeExampleStatement();
    std::unique_ptr<TForm1> form = open("BAYI");
    showTab(*form);
    // There is no invoice with id 999.
    pointFirstRowAt(*form, "Satış Faturası", 999);
    ASSERT_TRUE(inDialog<Tayrinti_fatura>(*form, [&] { screen(*form).HareketIncele1Click(); }, [&](Tayrinti_fatura& w) {
        EXPECT_EQ(w.cxGrid1->shownRowCount(), 0u);
        for (int line = 0; line < 5; ++line) {
            // A missing invoice shows empty information and 0,00 totals, and the check after the
            // dialog expects no message at all.
            EXPECT_EQ(w.evrakBilgileri->value(line)->text(), QString()) << line;
            EXPECT_EQ(w.toplamlar->value(line)->text(), QStringLiteral("0,00")) << line;
        }
        w.reject();
    }));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(StatementTest, TheCollectionWindowShowsItsItemsCentredOverTheMainWindow)
{
    writeExampleStatement();
    std::unique_ptr<TForm1> form = open("BAYI");
    showTab(*form);
    // A main window inside the screen, so that the window centred over it is inside the screen too.
    form->setGeometry(form->screen()->availableGeometry());
    // Row 1 is the collection movement, whose source is collection 80.
    grid(*form).setFocusedTableRow(1);
    ASSERT_TRUE(inDialog<Tayrinti_tahsilat>(*form, [&] { screen(*form).HareketIncele1Click(); }, [&](Tayrinti_tahsilat& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Evrak Ayrıntı"));
        const DataGrid& items = *w.cxGrid1;
        ASSERT_EQ(items.shownRowCount(), 2u);
        EXPECT_EQ(items.cellText(0, "Cins"), QStringLiteral("Nakit"));
        EXPECT_EQ(items.cellText(0, "Tutar"), QStringLiteral("500,00"));
        EXPECT_EQ(items.cellText(1, "Cins"), QStringLiteral("Çek"));
        // 100000 kuruş is shown with the thousands dot, as 1.000,00.
        EXPECT_EQ(items.cellText(1, "Tutar"), QStringLiteral("1.000,00"));
        EXPECT_EQ(items.cellText(1, "Açıklama"), QStringLiteral("Mart çeki"));
        for (const char* shown : {"Tarih", "Türü", "Cins", "Vade", "Tutar", "Açıklama"})
            EXPECT_TRUE(items.columnVisible(shown)) << shown;
        QStringList offered;
        for (const char* caption : {"Tarih", "Türü", "Cins", "Vade", "Tutar", "Açıklama", "EvrakNo", "Ref", "Saat"})
            offered << QString::fromUtf8(caption);
        // The list must match exactly and in order: the six visible captions first, then EvrakNo,
        // Ref and Saat.
        EXPECT_EQ(items.chooserCaptions(), offered);
        const QPoint offset = w.frameGeometry().center() - form->frameGeometry().center();
        // A few pixels are allowed for rounding when centring.
        EXPECT_LE(offset.manhattanLength(), 4);
        w.Kapat->click();
    }));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(StatementTest, AFailedLoadSaysSoAndKeepsTheRowsWithTheirBalance)
{
    writeExampleStatement();
    std::unique_ptr<TForm1> form = open("BAYI");
    showTab(*form);
    // Leaving the tab and coming back is what starts a second load, this one against a port where
    // nothing listens.
    form->sPageControl1->setCurrentWidget(form->sstoklistesi);
    form->bagc.setParam("Port", std::to_string(closedPort()));
    showTab(*form);
    // Exactly one message is shown, and it is the connection failure, as an error.
    EXPECT_EQ(messages.texts(), std::vector<QString>{QString::fromUtf8(ConnectionFailedText)});
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, mtError);
    const DataGrid& g = grid(*form);
    // After the failure the grid is usable again and the busy indicator has stopped.
    EXPECT_TRUE(g.isEnabled());
    EXPECT_TRUE(g.attached());
    EXPECT_FALSE(form->gifekstre->running());
    // The rows from the first load stay, with their running balance and footer intact.
    ASSERT_EQ(g.shownRowCount(), 4u);
    EXPECT_EQ(g.cellText(3, "BAKIYE"), QStringLiteral("-25,00"));
    EXPECT_EQ(g.cellText(3, "D"), QStringLiteral("A"));
    EXPECT_EQ(g.footerText("BAKIYE"), QStringLiteral("-25"));
}

TEST_F(StatementTest, ADocumentThatCannotBeFetchedSaysWhyAndOnlyTheCollectionOpensEmpty)
{
    writeExampleStatement();
    std::unique_ptr<TForm1> form = open("BAYI");
    showTab(*form);
    const std::string serverPort = form->bagc.param("Port");
    struct Case {
        const char* name;
        const char* turadi;
        std::int32_t idno;
        bool connected;
        const char* opens;
        bool refusal; // the server's reason rather than the connection message
    };
    // Offline, only the collection window still opens, and it opens empty. Another account's
    // invoice or collection opens nothing, and the server's own reason is shown instead of the
    // connection text.
    for (const Case c : {Case{"InvoiceOffline", "Satış Faturası", Invoice, false, "", false},
                         Case{"CollectionOffline", "Tahsilat", Collection, false, "zelvan::Tayrinti_tahsilat", false},
                         Case{"OthersInvoice", "Satış Faturası", OtherInvoice, true, "", true},
                         Case{"OthersCollection", "Tahsilat", OtherCollection, true, "", true}}) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // The port is restored from the saved value for connected cases, because an earlier case
        // has left it pointing at the closed port.
        form->bagc.setParam("Port", c.connected ? serverPort : std::to_string(closedPort()));
        pointFirstRowAt(*form, c.turadi, c.idno);
        // 99 is never a real item count, so a 0 can only have come from a window that opened.
        std::size_t rowsShown = 99;
        QString opened;
        QTimer look;
        look.setInterval(5);
        // The poller catches either window type and rejects it. That ends HareketIncele1Click's
        // wait.
        QObject::connect(&look, &QTimer::timeout, &look, [&] {
            if (auto* w = qobject_cast<Tayrinti_tahsilat*>(QApplication::activeModalWidget())) {
                rowsShown = w->cxGrid1->shownRowCount();
                opened = QString::fromLatin1(w->metaObject()->className());
                w->reject();
            } else if (auto* f = qobject_cast<Tayrinti_fatura*>(QApplication::activeModalWidget())) {
                opened = QString::fromLatin1(f->metaObject()->className());
                f->reject();
            }
        });
        look.start();
        screen(*form).HareketIncele1Click();
        EXPECT_EQ(opened, QString::fromLatin1(c.opens));
        if (!opened.isEmpty()) {
            EXPECT_EQ(rowsShown, 0u);
        }
        // Each case shows exactly one error, because the messages are cleared at the start of
        // every case.
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].kind, mtError);
        const QString said = messages.messages()[0].text;
        EXPECT_EQ(said == QString::fromUtf8(ConnectionFailedText), !c.refusal) << said.toStdString();
        EXPECT_FALSE(said.isEmpty());
    }
}

TEST_F(StatementTest, TheDocumentWindowsExportsReadBackCellForCellAndACancelledSaveWritesNothing)
{
    writeExampleStatement();
    std::unique_ptr<TForm1> form = open("BAYI");
    showTab(*form);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Row 0 opens the invoice, and row 1 opens the collection further down.
    grid(*form).setFocusedTableRow(0);
    ASSERT_TRUE(inDialog<Tayrinti_fatura>(*form, [&] { screen(*form).HareketIncele1Click(); }, [&](Tayrinti_fatura& w) {
        // Both windows export into the same temporary directory under different base names.
        expectExportReadsBack(*w.ExcelKaydetTus, *w.cxGrid1, dir.path(), QStringLiteral("fatura"));
        w.reject();
    }));
    grid(*form).setFocusedTableRow(1);
    ASSERT_TRUE(inDialog<Tayrinti_tahsilat>(*form, [&] { screen(*form).HareketIncele1Click(); }, [&](Tayrinti_tahsilat& w) {
        expectExportReadsBack(*w.ExcelKaydetTus, *w.cxGrid1, dir.path(), QStringLiteral("tahsilat"));
        w.reject();
    }));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(StatementTest, Screenshot)
{
    writeExampleStatement();
    std::unique_ptr<TForm1> form = open("BAYI");
    showTab(*form);
    const QImage tab = form->grab().toImage();
    // The grid must appear whole within the captured tab.
    expectShownWhole(*form, tab, grid(*form));
    saveShot(QPixmap::fromImage(tab), "statement-tab");
    grid(*form).setFocusedTableRow(0);
    ASSERT_TRUE(inDialog<Tayrinti_fatura>(*form, [&] { screen(*form).HareketIncele1Click(); }, [&](Tayrinti_fatura& w) {
        const QImage picture = w.grab().toImage();
        // Each listed part must appear whole within the window's own picture.
        for (const QWidget* part : std::initializer_list<const QWidget*>{w.cxGrid1, w.evrakBilgileri, w.toplamlar, w.Kapat,
                                                                        w.ExcelKaydetTus})
            expectShownWhole(w, picture, *part);
        for (int line = 0; line < 5; ++line) {
            const QLabel& value = *w.toplamlar->value(line);
            // Each total's label must be at least as wide as its text, so that no amount is cut.
            EXPECT_GE(value.width(), value.fontMetrics().horizontalAdvance(value.text())) << line;
        }
        saveShot(QPixmap::fromImage(picture), "statement-invoice");
        w.reject();
    }));
    grid(*form).setFocusedTableRow(1);
    ASSERT_TRUE(inDialog<Tayrinti_tahsilat>(*form, [&] { screen(*form).HareketIncele1Click(); }, [&](Tayrinti_tahsilat& w) {
        const QImage picture = w.grab().toImage();
        for (const QWidget* part : std::initializer_list<const QWidget*>{w.cxGrid1, w.Kapat, w.ExcelKaydetTus})
            expectShownWhole(w, picture, *part);
        saveShot(QPixmap::fromImage(picture), "statement-collection");
        w.reject();
    }));
}

} // namespace
} // namespace zelvan::testing
