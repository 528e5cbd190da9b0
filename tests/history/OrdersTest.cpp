// Previous orders, the order detail and the order movements: the totals and the footer rules, and the
// windows against the real server.
#include "server/storage/Sqlite.h"
#include "tests/client/Shots.h"
#include "tests/export/ReadBack.h"
#include "tests/history/ExportCheck.h"
#include "tests/main/BasketFixture.h"
#include "tests/main/InDialog.h"
#include "ui/history/OrderFooter.h"
#include "ui/history/PreviousOrdersScreen.h"
#include "ui/history/Tayrinti_siparis.h"
#include "ui/history/Ttumsiparisler.h"
#include "ui/main/StockScreen.h"
#include "ui/widgets/BusyIndicator.h"
#include "ui/widgets/CaptionValueGroup.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/GridColumns.h"
#include "workstation/NumberFormat.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <array>

namespace zelvan::testing {
namespace {

// ---- Totals and footer texts

struct OrderLine {
    // One basket line's amount, discount amount and VAT amount, each in lira. They map to the
    // TUTAR, INDIRIMTUTAR and VERGITUTARI columns.
    double tutar;
    double indirim;
    double vergi;
};

// Builds a table with the three Double columns and one row per line, each appended, filled and
// posted before the next. An empty vector gives the columns and no rows.
LocalTable linesOf(const std::vector<OrderLine>& lines)
{
    LocalTable t;
    t.define({{"TUTAR", FieldType::Double}, {"INDIRIMTUTAR", FieldType::Double}, {"VERGITUTARI", FieldType::Double}});
    for (const OrderLine& l : lines) {
        t.append();
        t.setFieldValue("TUTAR", l.tutar);
        t.setFieldValue("INDIRIMTUTAR", l.indirim);
        t.setFieldValue("VERGITUTARI", l.vergi);
        t.post();
    }
    return t;
}

struct TotalsCase {
    const char* name;
    std::vector<OrderLine> lines;
    // "Toplam:", "İndirim Toplam:", "Ara Toplam:", "Vergi:", "Genel Toplam:" as shown.
    std::array<const char*, 5> shown;
};
// Lets gtest print the case by its name.
void PrintTo(const TotalsCase& c, std::ostream* out)
{
    *out << c.name;
}

class OrderTotalsTest : public ::testing::TestWithParam<TotalsCase> {};

TEST_P(OrderTotalsTest, EveryLineCountsWithItsOwnVat)
{
    const TotalsCase& c = GetParam();
    OrderFooter footer;
    // The totals are summed over every line, because CountedLines::All is passed, and the footer
    // shows them on its five lines.
    footer.showTotals(sepetToplamlari(linesOf(c.lines), CountedLines::All));
    for (int line = 0; line < 5; ++line)
        EXPECT_EQ(footer.tutar->value(line)->text(), QString::fromUtf8(c.shown[static_cast<std::size_t>(line)]))
            << "line " << line;
}

// A worked case for the rounding: three lines of 0.004 each round to 0.00 after every addition, so
// the total stays 0,00, where a sum rounded once would give 0.012 and then 0,01. With no lines,
// all five texts are zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderTotalsTest,
    ::testing::Values(
        // Two lines at 18 %: 90,00 and 45,00 net, 16,20 and 8,10 VAT.
        TotalsCase{"TwoLinesAt18", {{100, 10, 16.20}, {50, 5, 8.10}}, {"150,00", "15,00", "135,00", "24,30", "159,30"}},
        // A total under ten keeps two integer digits.
        TotalsCase{"SmallTotal", {{0.50, 0, 0.09}}, {"0,50", "0,00", "0,50", "0,09", "00,59"}},
        // 1 % and 20 %: a fixed 18 % would give 218,16 VAT.
        TotalsCase{"MixedRates", {{1000, 0, 10}, {212, 0, 42.40}}, {"1.212,00", "0,00", "1.212,00", "52,40", "1.264,40"}},
        // The running sums are rounded after every addition.
        TotalsCase{"RoundedAsSummed", {{0.004, 0, 0}, {0.004, 0, 0}, {0.004, 0, 0}}, {"0,00", "0,00", "0,00", "0,00", "00,00"}},
        TotalsCase{"NoLines", {}, {"0,00", "0,00", "0,00", "0,00", "00,00"}}),
    [](const auto& p) { return std::string(p.param.name); });

struct NoteCase {
    const char* name;
    int userType;
    const char* saticiNotu;
    const char* memo; // "Siparişi Alanın Notu:" as shown
};
void PrintTo(const NoteCase& c, std::ostream* out)
{
    *out << c.name;
}

class SellerNoteTest : public ::testing::TestWithParam<NoteCase> {};

// Seller note cases: user types 1 and 2 keep a non-blank note under a separator line, unchanged,
// so " Acil " keeps its spaces. Types 0, 3 and 4, and a note of spaces only, leave the memo as
// just "Hazırlandı".
TEST_P(SellerNoteTest, FollowsTheReceiversNoteOnlyForRepresentatives)
{
    const NoteCase& c = GetParam();
    TSiparisDipAyrinti dip;
    dip.setBizimMesaj("Hazırlandı");
    dip.setSaticiNotu(c.saticiNotu);
    dip.setVeren("A&B Otomotiv");
    // Decides from the user type, before the footer is filled, whether the seller note stays in
    // `dip`.
    keepSellerNoteFor(c.userType, dip);
    OrderFooter footer;
    footer.showOrder(dip);
    // Shown a second time (the balances window does so for every focused line): replaced, not appended.
    footer.showOrder(dip);
    EXPECT_EQ(footer.bizimMesaj->toPlainText(), QString::fromUtf8(c.memo));
    // The ampersand shows literally in the fifth info line.
    EXPECT_EQ(footer.bilgiler->value(4)->text(), QStringLiteral("A&B Otomotiv"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SellerNoteTest,
    ::testing::Values(NoteCase{"Representative", 1, " Acil ", "Hazırlandı\n----------------------\nSatıcı Notu:\n Acil "},
                      NoteCase{"Manager", 2, "Acil", "Hazırlandı\n----------------------\nSatıcı Notu:\nAcil"},
                      NoteCase{"OnlySpaces", 1, "   ", "Hazırlandı"},
                      NoteCase{"Dealer", 0, "Acil", "Hazırlandı"},
                      NoteCase{"DealerStaff", 3, "Acil", "Hazırlandı"},
                      NoteCase{"WithoutCampaigns", 4, "Acil", "Hazırlandı"}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- The windows against the real server

class PreviousOrdersTest : public BasketFixture {
protected:
    void SetUp() override
    {
        BasketFixture::SetUp();
        writeDispatch();
    }

    // An order of `user` for `account`: each item once, with a message; answers its number.
    std::int32_t placeOrder(const std::string& user, std::int32_t account, std::vector<std::int64_t> items,
                            const std::string& message)
    {
        // `placeOrder` adds each item on a session of `user`, expecting 1 from every add. It marks
        // every basket row by its SIRANO, then saves. The test fails if the save gives false.
        Session s = as(user);
        for (std::int64_t item : items)
            EXPECT_EQ(s->SepetEkle(forAccount(account), account, static_cast<std::int32_t>(item), "", "", 2, 18, 0, 0, 0, 0), 1);
        const LocalTable& basket = s->SepetVer(account);
        for (std::size_t r = 0; r < basket.rowCount(); ++r)
            s->SepetSecimGuncelle(static_cast<std::int32_t>(basket.integer(r, static_cast<std::size_t>(basket.columnIndex("SIRANO")))), 1);
        EXPECT_TRUE(s->SiparisKaydet(forAccount(account), account, 2, 1, message, 0, 42));
        std::int32_t id = 0;
        // The highest order id is taken as the order just saved.
        write([&](server::sqlite::Database& db) { id = static_cast<std::int32_t>(*db.queryInteger("SELECT MAX(id) FROM siparis")); });
        return id;
    }

    static PreviousOrdersScreen& screen(TForm1& form) { return *form.previousOrdersScreen; }

    // Shows the tab and waits for its load.
    void showTab(TForm1& form)
    {
        // Switching away and back makes each call reload the tab, as in the end-to-end test.
        form.sPageControl1->setCurrentWidget(form.sstoklistesi);
        form.sPageControl1->setCurrentWidget(form.sonceki);
        ASSERT_TRUE(waitUntil([&] { return !screen(form).loading(); }));
    }

    // The focused order's detail, looked at by `look` inside its modal loop, then closed.
    bool inDetail(TForm1& form, const std::function<void(Tayrinti_siparis&)>& look)
    {
        // Opens the focused order's detail the way its menu item does. The window is closed after
        // `look`, so the modal loop always ends.
        return inDialog<Tayrinti_siparis>(form, [&] { screen(form).SiparisiIncele1Click(); },
                                          [&](Tayrinti_siparis& w) {
                                              look(w);
                                              w.Kapat->click();
                                          });
    }

    struct StoredTotals {
        std::int64_t tutar, indirim, net, vergi;
    };
    // Reads one order's stored totals in kuruş. If the order is missing, the assertion leaves only
    // the lambda, and the totals stay zero.
    StoredTotals stored(std::int32_t order)
    {
        StoredTotals t{};
        write([&](server::sqlite::Database& db) {
            server::sqlite::Statement s(db, "SELECT tutar_kr, indirim_tutar_kr, net_tutar_kr, vergi_kr FROM siparis WHERE id = ?1");
            s.bind(1, order);
            ASSERT_TRUE(s.step());
            t = {s.integer(0), s.integer(1), s.integer(2), s.integer(3)};
        });
        return t;
    }

    static QString money(std::int64_t kurus, std::string_view format = MoneyDisplayFormat)
    {
        return formatDisplay(static_cast<double>(kurus) / 100, format);
    }
};

TEST_F(PreviousOrdersTest, TheTabListsTheAccountsOrdersNewestFirstEachTimeItIsShown)
{
    const std::int32_t first = placeOrder("BAYI", ids.a1, {ids.fren}, "İlk sipariş");
    std::unique_ptr<TForm1> form = open("BAYI");
    showTab(*form);
    PreviousOrdersScreen& s = screen(*form);
    ASSERT_EQ(s.ONCEKILER.rowCount(), 1u);
    EXPECT_TRUE(s.cxGrid3->isEnabled());
    EXPECT_FALSE(form->gifoncekiler->running());
    EXPECT_EQ(RowValues(s.ONCEKILER, 0).whole("IDNO"), first);
    EXPECT_EQ(RowValues(s.ONCEKILER, 0).text("VERENINNOTU"), QStringLiteral("İlk sipariş"));
    // Both note columns are 200 pixels wide.
    EXPECT_EQ(s.cxGrid3->columnWidth("VERENINNOTU"), 200);
    EXPECT_EQ(s.cxGrid3->columnWidth("ALANNOTU"), 200);
    // Each of these columns must be wider than its first cell's text, so the text shows without
    // being cut.
    for (std::string_view column : {"TARIH", "TESLIM", "KARGOADI"})
        EXPECT_GT(s.cxGrid3->columnWidth(column),
                  s.cxGrid3->fontMetrics().horizontalAdvance(s.cxGrid3->cellText(0, column)))
            << column << " shown whole";
    // For a dealer, the seller note column is neither shown nor offered in the column chooser,
    // while "Cari Adı" is offered.
    EXPECT_FALSE(s.cxGrid3->columnVisible("SATICINOTU"));
    EXPECT_FALSE(s.cxGrid3->chooserCaptions().contains(QStringLiteral("Satıcı Notu")));
    EXPECT_TRUE(s.cxGrid3->chooserCaptions().contains(QStringLiteral("Cari Adı")));

    // An order placed after the first load appears only when the tab is shown again, and it
    // appears at the top.
    const std::int32_t second = placeOrder("BAYI", ids.a1, {ids.filtre}, "İkinci");
    showTab(*form);
    ASSERT_EQ(s.ONCEKILER.rowCount(), 2u);
    EXPECT_EQ(RowValues(s.ONCEKILER, 0).whole("IDNO"), second);
    EXPECT_TRUE(messages.messages().empty());
    saveShot(form->grab(), "previous-orders");
}

TEST_F(PreviousOrdersTest, RepresentativesSeeTheSellerNoteColumn)
{
    const std::int32_t id = placeOrder("TEMSILCI", ids.a1, {ids.fren}, "");
    write([&](server::sqlite::Database& db) {
        server::sqlite::Statement(db, "UPDATE siparis SET satici_notu = 'Müşteriyi arayın' WHERE id = ?1").bindAll(id).run();
    });
    std::unique_ptr<TForm1> form = open("TEMSILCI");
    // The representative works for the account he chose.
    form->sbilgi.setCARINO(ids.a1);
    showTab(*form);
    PreviousOrdersScreen& s = screen(*form);
    ASSERT_EQ(s.ONCEKILER.rowCount(), 1u);
    EXPECT_TRUE(s.cxGrid3->columnVisible("SATICINOTU"));
    EXPECT_TRUE(s.cxGrid3->chooserCaptions().contains(QStringLiteral("Satıcı Notu")));
    EXPECT_EQ(s.cxGrid3->columnWidth("SATICINOTU"), 200);
    EXPECT_EQ(RowValues(s.ONCEKILER, 0).text("SATICINOTU"), QStringLiteral("Müşteriyi arayın"));
    s.cxGrid3->setFocusedTableRow(0);
    // For a representative, the detail memo ends with the seller note under its heading.
    ASSERT_TRUE(inDetail(*form, [](Tayrinti_siparis& w) {
        EXPECT_TRUE(w.alt->bizimMesaj->toPlainText().endsWith(QStringLiteral("Satıcı Notu:\nMüşteriyi arayın")));
    }));
}

TEST_F(PreviousOrdersTest, TheDetailShowsTheLinesAndTheTotalsTheServerStored)
{
    write([&](server::sqlite::Database& db) {
        // Rates of 1 %, 10 % and 20 %, and a staff note.
        server::sqlite::Statement rate(db, "UPDATE stok SET kdv_oran = ?1 WHERE id = ?2");
        // VAT rates are stored in hundredths of a percent, so 100 is 1 %, 1000 is 10 % and 2000 is
        // 20 %.
        for (auto [vat, item] : {std::pair{100, ids.fren}, std::pair{1000, ids.filtre}, std::pair{2000, ids.amortisor}}) {
            rate.reset();
            rate.bindAll(vat, item).run();
        }
    });
    const std::int32_t id = placeOrder("BAYI", ids.a1, {ids.fren, ids.filtre, ids.amortisor}, "Acele & dikkat");
    write([&](server::sqlite::Database& db) {
        server::sqlite::Statement(db, "UPDATE siparis SET alan_notu = 'Hazırlanıyor', satici_notu = 'gizli' WHERE id = ?1")
            .bindAll(id)
            .run();
    });
    const StoredTotals t = stored(id);
    std::unique_ptr<TForm1> form = open("BAYI");
    showTab(*form);
    screen(*form).cxGrid3->setFocusedTableRow(0);
    ASSERT_TRUE(inDetail(*form, [&](Tayrinti_siparis& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Sipariş Ayrıntısı"));
        EXPECT_EQ(w.sepet.rowCount(), 3u);
        // The date column's footer counts the three lines. MIKTAR sums 6,00 over those three
        // lines.
        EXPECT_EQ(w.cxGrid1->footerText("VERILISTARIHI"), QStringLiteral("3"));
        EXPECT_EQ(w.cxGrid1->footerText("MIKTAR"), QStringLiteral("6,00"));
        const QString totals[] = {money(t.tutar), money(t.indirim), money(t.net), money(t.vergi),
                                  money(t.net + t.vergi, "#,###,##00.00")};
        for (int line = 0; line < 5; ++line)
            EXPECT_EQ(w.alt->tutar->value(line)->text(), totals[line]) << "line " << line;
        EXPECT_EQ(w.alt->bilgiler->value(0)->text(), QStringLiteral("Alındı"));
        EXPECT_EQ(w.alt->bilgiler->value(1)->text(), QStringLiteral("Kargo ile Gönderilsin"));
        EXPECT_EQ(w.alt->bilgiler->value(3)->text(), QStringLiteral("Yurtiçi Kargo"));
        EXPECT_EQ(w.alt->bilgiler->value(4)->text(), QStringLiteral("BAYI"));
        EXPECT_EQ(w.alt->sizinMesaj->toPlainText(), QStringLiteral("Acele & dikkat"));
        // A dealer never sees the seller's note.
        EXPECT_EQ(w.alt->bizimMesaj->toPlainText(), QStringLiteral("Hazırlanıyor"));
        // Spread over the screen: 50 pixels from either side, 150 shorter.
        const QRect screenArea = w.screen()->geometry();
        // The window is laid out from the screen's geometry, 100 narrower and 150 shorter.
        EXPECT_EQ(w.geometry().width(), screenArea.width() - 100);
        EXPECT_EQ(w.geometry().height(), screenArea.height() - 150);
        saveShot(w.grab(), "order-detail");
    }));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(PreviousOrdersTest, AnUnknownOrderShowsNoLinesAndAnEmptyFooter)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    // An order number with no order behind it is opened directly. It gives an empty table, an
    // empty first info line and a grand total of "00,00", without a message.
    ASSERT_TRUE(inDialog<Tayrinti_siparis>(*form, [&] { Tayrinti_siparis::Ac(form.get(), form->session(), 987654); },
                                           [](Tayrinti_siparis& w) {
                                               EXPECT_EQ(w.sepet.rowCount(), 0u);
                                               EXPECT_EQ(w.alt->bilgiler->value(0)->text(), QString());
                                               EXPECT_EQ(w.alt->tutar->value(4)->text(), QStringLiteral("00,00"));
                                               w.Kapat->click();
                                           }));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(PreviousOrdersTest, AnEmptyListOpensNothing)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    showTab(*form);
    ASSERT_EQ(screen(*form).ONCEKILER.rowCount(), 0u);
    // With no rows there is no focused order, so the detail must not open and nothing is reported.
    const bool opened = inDialog<Tayrinti_siparis>(*form, [&] { screen(*form).SiparisiIncele1Click(); },
                                                   [](Tayrinti_siparis& w) { w.Kapat->click(); });
    EXPECT_FALSE(opened);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(PreviousOrdersTest, AFailedLoadSaysSoAndKeepsTheRows)
{
    placeOrder("BAYI", ids.a1, {ids.fren}, "");
    std::unique_ptr<TForm1> form = open("BAYI");
    showTab(*form);
    ASSERT_EQ(screen(*form).ONCEKILER.rowCount(), 1u);
    // With the server stopped, showing the tab again reports the connection message. The rows from
    // the last good load stay, and the grid stays enabled and attached.
    stopServer();
    showTab(*form);
    EXPECT_EQ(messages.texts(), std::vector<QString>{QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!")});
    EXPECT_EQ(screen(*form).ONCEKILER.rowCount(), 1u);
    EXPECT_TRUE(screen(*form).cxGrid3->isEnabled());
    EXPECT_TRUE(screen(*form).cxGrid3->attached());
}

TEST_F(PreviousOrdersTest, TheMovementsOfAllItemsOrOfTheFocusedStockItem)
{
    placeOrder("BAYI", ids.a1, {ids.fren, ids.filtre}, "");
    placeOrder("BAYI", ids.a1, {ids.fren}, "");
    std::unique_ptr<TForm1> form = open("BAYI");
    showTab(*form);
    // Opened from the list, `stokno` is 0 and the window covers every item. The two orders give
    // three lines, 6,00 in all, all of it still open.
    ASSERT_TRUE(inDialog<Ttumsiparisler>(*form, [&] { screen(*form).TumSiparisler1Click(); }, [](Ttumsiparisler& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Sipariş Hareketleri"));
        EXPECT_EQ(w.stokno, 0);
        EXPECT_EQ(w.bakiyesepet.rowCount(), 3u);
        EXPECT_EQ(w.cxGrid1->footerText("MIKTAR"), QStringLiteral("6,00"));
        EXPECT_EQ(w.cxGrid1->footerText("KALAN"), QStringLiteral("6,00"));
        EXPECT_TRUE(w.cxGrid1->columnVisible("DURUM"));
        EXPECT_FALSE(w.cxGrid1->columnVisible("ELDEKI"));
        saveShot(w.grab(), "order-movements");
        w.Kapat->click();
    }));

    // From the stock list: the focused item's lines only.
    form->araedit->setText(QStringLiteral("ZLV-100001"));
    // Searching for the barcode fills the stock list, whose first row is then focused.
    form->stockScreen->SpeedButton2Click();
    ASSERT_TRUE(waitUntil([&] { return !form->stockScreen->searching(); }));
    ASSERT_GE(form->stok.rowCount(), 1u);
    form->stockScreen->cxGrid1->setFocusedTableRow(0);
    // Opened from the stock list, the window is limited to the focused item, and both orders'
    // lines for it are listed.
    ASSERT_TRUE(inDialog<Ttumsiparisler>(*form, [&] { form->stockScreen->s3Click(); }, [&](Ttumsiparisler& w) {
        EXPECT_EQ(w.stokno, ids.fren);
        ASSERT_EQ(w.bakiyesepet.rowCount(), 2u);
        for (std::size_t r = 0; r < w.bakiyesepet.rowCount(); ++r)
            EXPECT_EQ(RowValues(w.bakiyesepet, r).whole("STOK_STOKNO"), ids.fren);
        w.Kapat->click();
    }));
    EXPECT_TRUE(messages.messages().empty());
}

struct TypeCase {
    const char* user;
    bool eldeki;
    bool durum;
};

TEST_F(PreviousOrdersTest, TheMovementsColumnsFollowTheUserType)
{
    // Each user type decides both whether a column is shown and whether the chooser offers it.
    // BAYI sees only Durum, PERSONEL sees neither, and TEMSILCI and MUDUR see both.
    for (const TypeCase c : {TypeCase{"BAYI", false, true}, TypeCase{"PERSONEL", false, false},
                             TypeCase{"TEMSILCI", true, true}, TypeCase{"MUDUR", true, true}}) {
        SCOPED_TRACE(c.user);
        std::unique_ptr<TForm1> form = open(c.user);
        // The window is built directly for all items and is never shown; only its column setup is
        // read.
        Ttumsiparisler w(form.get(), form->session(), 0);
        EXPECT_EQ(w.cxGrid1->columnVisible("ELDEKI"), c.eldeki);
        EXPECT_EQ(w.cxGrid1->chooserCaptions().contains(QStringLiteral("Eldeki")), c.eldeki);
        EXPECT_EQ(w.cxGrid1->columnVisible("DURUM"), c.durum);
        EXPECT_EQ(w.cxGrid1->chooserCaptions().contains(QStringLiteral("Durum")), c.durum);
    }
}

TEST_F(PreviousOrdersTest, TheExportsReadBackCellForCellAndACancelledSaveWritesNothing)
{
    placeOrder("BAYI", ids.a1, {ids.fren, ids.filtre}, "Not");
    std::unique_ptr<TForm1> form = open("BAYI");
    showTab(*form);
    screen(*form).cxGrid3->setFocusedTableRow(0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(inDialog<Tayrinti_siparis>(*form, [&] { screen(*form).SiparisiIncele1Click(); }, [&](Tayrinti_siparis& w) {
        // The helper removes the file it checked. That leaves the folder empty again, which the
        // second export's cancelled-save check needs.
        expectExportReadsBack(*w.ExcelKaydetTus, *w.cxGrid1, dir.path(), QStringLiteral("siparis"));
        // `reject` ends the modal loop so that `inDialog` returns.
        w.reject();
    }));
    ASSERT_TRUE(inDialog<Ttumsiparisler>(*form, [&] { screen(*form).TumSiparisler1Click(); }, [&](Ttumsiparisler& w) {
        expectExportReadsBack(*w.ExcelKaydetTus, *w.cxGrid1, dir.path(), QStringLiteral("hareketler"));
        w.reject();
    }));
    EXPECT_TRUE(messages.messages().empty());
}

} // namespace
} // namespace zelvan::testing
