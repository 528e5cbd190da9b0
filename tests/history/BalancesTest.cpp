// The open balances of an account against the real server: the tab and the modal window, the footer of
// the focused line's order, the three changes and their dialogs, the export.
#include "remote/ConnectionCheck.h"
#include "server/core/Money.h"
#include "tests/client/SavePathAnswer.h"
#include "tests/client/Shots.h"
#include "tests/export/ReadBack.h"
#include "tests/main/InDialog.h"
#include "tests/main/MainWindowFixture.h"
#include "ui/history/BalancesTab.h"
#include "ui/history/OrderFooter.h"
#include "ui/history/Tbakiyedegistir.h"
#include "ui/history/Tbakiyesiparisler.h"
#include "ui/history/Tfiyatdegistir.h"
#include "ui/widgets/AmountEdit.h"
#include "ui/widgets/CaptionValueGroup.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/GridColumns.h"
#include "ui/widgets/StateLegend.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace zelvan::testing {
namespace {

namespace sql = server::sqlite;

// An order line to seed: only item and quantity must be given, and the defaults make a line of
// 100,00 less 10 % at 18 % VAT with nothing delivered, as the first test's comment reads them.
struct Line {
    std::int64_t item;
    std::int64_t quantity;
    // The open balance of the line is quantity less delivered; order() adds exactly that part to
    // the item's stok.alinan_siparis.
    std::int64_t delivered = 0;
    std::int64_t price = 10000;   // kuruş
    std::int64_t discount = 1000; // hundredths of a percent
    std::int64_t vatRate = 1800;  // hundredths of a percent
};

// What order() wrote: the siparis row id, and the siparis_satir ids in the same order as the Line
// list given, so lines[i] belongs to the i-th Line.
struct SavedOrder {
    std::int64_t id = 0;
    std::vector<std::int64_t> lines; // STOKHAR_NO
};

// The order footer's texts of an order.
struct Notes {
    // order() stores message in siparis.aciklama, receiver in alan_notu and seller in satici_notu;
    // the footer shows message in sizinMesaj and receiver in bizimMesaj, with the seller note
    // appended after a separator only when it is not empty.
    const char* message;
    const char* receiver;
    const char* seller;
};

// Text of the footer's bilgiler value at the given index; in these tests index 0 shows the order
// state ("Onaylandı" for state 3) and index 4 the user who gave the order.
QString footerValue(const Tbakiyesiparisler& w, int line)
{
    return w.dip->bilgiler->value(line)->text();
}

// Text of the footer's tutar value at the given index; the first test reads indexes 0 to 4 as
// gross, discount, net, VAT and total, e.g. 636,50 − 50,00 = 586,50 and 586,50 + 91,92 = 678,42.
QString total(const Tbakiyesiparisler& w, int line)
{
    return w.dip->tutar->value(line)->text();
}

// Seeds rows straight into the server's database through write(), opens the client through the
// main-window fixture and reads the results back through storage() and a fresh MUDUR session.
class BalancesTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // order() writes teslim_tipi_id 2, kargo_turu_id 1 and kargo_firma_id 1 into every order,
        // so these are the rows those ids refer to.
        write([&](sql::Database& db) {
            db.exec("INSERT INTO teslim_tipi (id, adi, sira) VALUES (2, 'Kargo ile Gönderilsin', 1)");
            db.exec("INSERT INTO kargo_turu (id, adi, sira) VALUES (1, 'Kargo', 1)");
            db.exec("INSERT INTO kargo_firma (id, kargo_turu_id, adi, sira) VALUES (1, 1, 'Anka Kargo', 1)");
        });
    }

    // An order of BAYI for `account` in state 3 with its lines, as the ordering operation leaves it.
    SavedOrder order(std::int32_t account, const std::vector<Line>& lines, Notes notes = {"", "", ""})
    {
        SavedOrder saved;
        write([&](sql::Database& db) {
            // The order row itself carries zero totals and fixed dates; only the lines get
            // computed amounts.
            sql::Statement o(db, "INSERT INTO siparis (cari_id, tarih, durum, durum_tarihi, teslim_tipi_id, "
                                 "kargo_turu_id, kargo_firma_id, aciklama, alan_notu, satici_notu, veren_id, "
                                 "veren_istasyon_id, tutar_kr, indirim_tutar_kr, net_tutar_kr, vergi_kr) "
                                 "VALUES (?1, '2026-01-05T10:15:30.000', 3, '2026-01-05T10:15:30.000', 2, 1, 1, "
                                 "?2, ?3, ?4, ?5, 7, 0, 0, 0, 0)");
            // Positions: ?1 account, ?2 to ?4 the three notes, ?5 the giver, which is always BAYI
            // whatever account the order is for.
            o.bindAll(account, notes.message, notes.receiver, notes.seller, ids.bayi).run();
            saved.id = db.lastInsertId();
            // sira counts from 1 within each order, while sepet_sirano comes from nextBasketLine_
            // and keeps growing across every order of the test.
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const Line& l = lines[i];
                // The expected totals of the first test trace these amounts: 5 × 100,00 gives
                // gross 500,00, discount 50,00 and VAT 81,00 on the 450,00 left; 3 × 45,50 gives
                // gross 136,50, no discount and VAT 10,92.
                const auto a = server::money::lineAmounts(l.quantity, l.price, l.discount, l.vatRate);
                sql::Statement s(db, "INSERT INTO siparis_satir (siparis_id, cari_id, sira, sepet_sirano, stok_id, "
                                     "miktar, teslim_edilen, birim_fiyat_kr, ilk_fiyat_kr, indirim_oran, kdv_oran, "
                                     "tutar_kr, indirim_tutar_kr, net_birim_fiyat_kr, net_tutar_kr, vergi_kr, "
                                     "aciklama, sepet_eklenme) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?8, ?9, ?10, "
                                     "?11, ?12, ?13, ?14, ?15, '', '2026-01-02T09:30:00.000')");
                // ?8 is bound once and used for both birim_fiyat_kr and ilk_fiyat_kr, so a seeded
                // line starts with its first price equal to its current one.
                s.bindAll(saved.id, account, static_cast<std::int64_t>(i + 1), nextBasketLine_++, l.item, l.quantity,
                          l.delivered, l.price, l.discount, l.vatRate, a.gross, a.discount, a.netUnit, a.net, a.vat)
                    .run();
                // Read right after the line's INSERT, before the stok UPDATE below runs.
                saved.lines.push_back(db.lastInsertId());
                // The reserved stock grows by the open part only: a line of 5 with 2 delivered
                // adds 3.
                sql::Statement(db, "UPDATE stok SET alinan_siparis = alinan_siparis + ?2 WHERE id = ?1")
                    .bindAll(l.item, l.quantity - l.delivered)
                    .run();
            }
        });
        return saved;
    }

    // A whole number the database holds now.
    std::int64_t stored(const std::string& query, std::int64_t id)
    {
        // A reader lease on the server's storage; a query with no value yields −1, so a missing
        // row reads as −1 instead of failing the call.
        server::Storage::Lease r = storage().reader();
        return r->queryInteger(query, id).value_or(-1);
    }
    // Number of rows in bakiye_islem; tests expect 0 where a change was refused, answered "no" or
    // found stale.
    std::int64_t changesLogged()
    {
        server::Storage::Lease r = storage().reader();
        return r->queryInteger("SELECT COUNT(*) FROM bakiye_islem").value_or(-1);
    }

    // The main window of `user` working for BAYI's account, on the tab "Bakiyeler".
    std::unique_ptr<TForm1> openBalances(const std::string& user)
    {
        std::unique_ptr<TForm1> form = open(user);
        // The account is set before the tab is made current, because making the tab current is
        // what builds and loads the window.
        form->sbilgi.setCARINO(ids.a1);
        form->sPageControl1->setCurrentWidget(form->sTabbakiyeler);
        return form;
    }
    // Throws instead of returning null, so a test that expects a window on the tab stops at once
    // when there is none.
    static Tbakiyesiparisler& balances(TForm1& form)
    {
        Tbakiyesiparisler* window = form.balancesTab->window();
        if (window == nullptr)
            throw std::runtime_error("the tab holds no balances window");
        return *window;
    }
    // Numeric value of a column in a row of the window's own dataset, not of what the grid draws.
    static double cell(const Tbakiyesiparisler& w, std::size_t row, std::string_view column)
    {
        return RowValues(w.bakiyesepet, row).number(column);
    }

    // Whatever a test expects of a change, the list shows the server's lines afterwards.
    void expectListIsTheServers(const Tbakiyesiparisler& w)
    {
        // A separate MUDUR session reloads account a1's balances from the server, so the
        // comparison is against the database as it stands after the change.
        Session s = as("MUDUR");
        const LocalTable& lines = s->BakiyelerVer(ids.a1);
        // ASSERT_EQ returns from this helper on a size mismatch, so the loop below never reads
        // rows the window lacks.
        ASSERT_EQ(w.bakiyesepet.rowCount(), lines.rowCount());
        for (std::size_t r = 0; r < lines.rowCount(); ++r)
            for (const char* column : {"STOKHAR_NO", "MIKTAR", "KALAN", "BIRIMFIYAT", "INDIRIMORANI1"})
                EXPECT_EQ(cell(w, r, column), RowValues(lines, r).number(column)) << column << " of row " << r;
    }

private:
    // Starts at 1 for each test and is shared by all its orders, so basket line numbers never
    // repeat within a test.
    std::int64_t nextBasketLine_ = 1;
};

// ---- The tab and the windows ----

TEST_F(BalancesTest, TheTabBuildsTheLoadedWindowWhenShownAndDestroysItWhenHidden)
{
    // 5 × 100,00 less 10 % at 18 % VAT, 2 delivered; 3 × 45,50 without discount at 8 %.
    order(ids.a1, {{ids.fren, 5, 2}, {ids.filtre, 3, 0, 4550, 0, 800}}, {"Acil lütfen", "Hazırlanıyor", ""});
    // Seeded only to show that another account's balances stay out of the list: two rows are
    // expected, not three.
    order(ids.a3, {{ids.fren, 1}}); // another account's
    std::unique_ptr<TForm1> form = openBalances("BAYI");
    Tbakiyesiparisler& w = balances(*form);

    // Embedded on the tab: a child of the tab page, not a window of its own, filling the page,
    // with Kapat hidden and the export button shown.
    EXPECT_EQ(w.parentWidget(), form->sTabbakiyeler);
    EXPECT_FALSE(w.isWindow());
    EXPECT_EQ(w.geometry(), form->sTabbakiyeler->rect());
    EXPECT_FALSE(w.Kapat->isVisibleTo(&w));
    EXPECT_TRUE(w.ExcelKaydetTus->isVisibleTo(&w));
    EXPECT_NE(w.findChild<StateLegend*>(), nullptr);
    ASSERT_EQ(w.bakiyesepet.rowCount(), 2u);
    // KALAN is quantity less delivered: 5 − 2 = 3.
    EXPECT_EQ(cell(w, 0, "KALAN"), 3);
    // The footer sums the open quantities: 3 of the first line plus 3 of the second gives 6,00.
    EXPECT_EQ(w.cxGrid1->footerText("KALAN"), QStringLiteral("6,00"));
    // Gross 500,00 + 136,50; discount 50,00; VAT 81,00 + 10,92, each line at its own rate.
    const QStringList totals{QStringLiteral("636,50"), QStringLiteral("50,00"), QStringLiteral("586,50"),
                             QStringLiteral("91,92"), QStringLiteral("678,42")};
    for (int line = 0; line < 5; ++line)
        EXPECT_EQ(total(w, line), totals[line]) << line;
    EXPECT_EQ(footerValue(w, 0), QStringLiteral("Onaylandı"));
    EXPECT_EQ(w.dip->sizinMesaj->toPlainText(), QStringLiteral("Acil lütfen"));
    // A load that succeeds shows no message at all.
    EXPECT_TRUE(messages.messages().empty());
    saveShot(form->grab(), "balances-tab");

    // Leaving the tab destroys the window, so neither the tab nor the page keeps one.
    form->sPageControl1->setCurrentWidget(form->sstoklistesi);
    EXPECT_EQ(form->balancesTab->window(), nullptr);
    EXPECT_EQ(form->sTabbakiyeler->findChild<Tbakiyesiparisler*>(), nullptr);

    // Shown again: a new window with what the server holds now.
    order(ids.a1, {{ids.amortisor, 1}});
    form->sPageControl1->setCurrentWidget(form->sTabbakiyeler);
    // Three rows: the two earlier lines and the new order's line, so the window was loaded anew
    // rather than kept.
    EXPECT_EQ(balances(*form).bakiyesepet.rowCount(), 3u);
}

// Columns and the price entry by user type and placement.
struct TypeCase {
    // One row of the table below: the user, where the window is placed, and which columns and
    // price entry that user should get there.
    const char* user;
    Tbakiyesiparisler::Placement placement;
    bool eldeki, orders, ilkFiyat, fiyatDegistir, durum;
};

TEST_F(BalancesTest, UserTypesSeeTheirColumnsAndEntries)
{
    using enum Tbakiyesiparisler::Placement;
    // The order columns appear only embedded; PERSONEL gets no DURUM column, and only MUDUR gets
    // ILKFIYAT and the price entry.
    const TypeCase cases[] = {
        {"BAYI", Embedded, false, false, false, false, true},
        {"TEMSILCI", Embedded, true, true, false, false, true},
        {"TEMSILCI", Modal, true, false, false, false, true},
        {"MUDUR", Embedded, true, true, true, true, true},
        {"MUDUR", Modal, true, false, true, true, true},
        {"PERSONEL", Modal, false, false, false, false, false},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(std::string(c.user) + (c.placement == Embedded ? " embedded" : " modal"));
        std::unique_ptr<ClientSession> session = loggedIn(c.user);
        // Built directly from a logged-in session with no main window, so only the user type and
        // placement decide what is shown.
        Tbakiyesiparisler w(nullptr, session->bagc, session->sbilgi, c.placement);
        // A column's visibility and its being offered must both agree with the flag.
        const auto expectColumn = [&](std::string_view key, bool shown) {
            EXPECT_EQ(w.cxGrid1->columnVisible(key), shown) << key;
            EXPECT_EQ(w.cxGrid1->columnOffered(key), shown) << key;
        };
        expectColumn("ELDEKI", c.eldeki);
        expectColumn("ALINANSIPARIS", c.orders);
        expectColumn("VERILENSIPARIS", c.orders);
        expectColumn("ILKFIYAT", c.ilkFiyat);
        expectColumn("DURUM", c.durum);
        EXPECT_EQ(w.FiyatDegistir1->isVisible(), c.fiyatDegistir);
        // Deleting and changing a balance are offered to every user type in the table.
        EXPECT_TRUE(w.BakiyeyiSil1->isVisible());
        EXPECT_TRUE(w.BakiyeDegistir1->isVisible());
        EXPECT_EQ(w.Kapat->isVisibleTo(&w), c.placement == Modal);
    }
}

TEST_F(BalancesTest, TheModalWindowStandsAtItsPlaceAndKapatClosesIt)
{
    order(ids.a1, {{ids.fren, 2}});
    std::unique_ptr<TForm1> form = open("BAYI");
    QRect geometry;
    // inDialog returns whether the modal window appeared and runs the lambda on it while it is
    // open.
    const bool shown = inDialog<Tbakiyesiparisler>(
        *form, [&] { Tbakiyesiparisler::openModal(form.get(), form->bagc, form->sbilgi); },
        [&](Tbakiyesiparisler& w) {
            EXPECT_EQ(w.bakiyesepet.rowCount(), 1u);
            geometry = w.geometry();
            w.Kapat->click();
        });
    EXPECT_TRUE(shown);
    // The modal window opens at a fixed position of 50, 50.
    EXPECT_EQ(geometry.topLeft(), QPoint(50, 50));
    EXPECT_EQ(form->findChild<Tbakiyesiparisler*>(), nullptr) << "destroyed on close";
}

// The server is stopped before anything loads, so both the modal window and the tab fail their
// load.
TEST_F(BalancesTest, AFailedLoadShowsTheConnectionMessageAndNoWindow)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    stopServer();
    // The reject lambda would run only if a window appeared; false means none was shown.
    EXPECT_FALSE(inDialog<Tbakiyesiparisler>(
        *form, [&] { Tbakiyesiparisler::openModal(form.get(), form->bagc, form->sbilgi); },
        [](Tbakiyesiparisler& w) { w.reject(); }));
    form->sPageControl1->setCurrentWidget(form->sTabbakiyeler);
    EXPECT_EQ(form->balancesTab->window(), nullptr);
    EXPECT_EQ(form->sTabbakiyeler->findChild<Tbakiyesiparisler*>(), nullptr);
    const QString failed = QString::fromUtf8(ConnectionFailedText);
    // One connection message from the modal attempt and one from the tab.
    EXPECT_EQ(messages.texts(), (std::vector<QString>{failed, failed}));
}

// ---- The footer of the focused line ----

TEST_F(BalancesTest, TheFocusedLineShowsItsOrdersFooterReplacingTheLastOne)
{
    // Three orders of one line each give three rows in this order; the first row is focused on
    // load.
    order(ids.a1, {{ids.fren, 2}}, {"Birinci", "Alan birinci", "Satıcı birinci"});
    order(ids.a1, {{ids.filtre, 1}}, {"İkinci", "Alan ikinci", ""});
    const SavedOrder third = order(ids.a1, {{ids.amortisor, 1}}, {"Üçüncü", "Alan üçüncü", ""});
    std::unique_ptr<TForm1> form = openBalances("TEMSILCI");
    Tbakiyesiparisler& w = balances(*form);
    // Receiver note, a line of dashes, a caption, then the seller note, because this order has a
    // seller note.
    const QString firstNote = QStringLiteral("Alan birinci\n----------------------\nSatıcı Notu:\nSatıcı birinci");
    EXPECT_EQ(w.dip->bizimMesaj->toPlainText(), firstNote);

    w.cxGrid1->setFocusedTableRow(1);
    EXPECT_EQ(w.dip->sizinMesaj->toPlainText(), QStringLiteral("İkinci"));
    // The second order has an empty seller note, so only the receiver note shows.
    EXPECT_EQ(w.dip->bizimMesaj->toPlainText(), QStringLiteral("Alan ikinci"));
    EXPECT_EQ(footerValue(w, 4), QStringLiteral("BAYI"));
    w.cxGrid1->setFocusedTableRow(0);
    // Coming back to row 0 rebuilds the memo, so the seller block appears once and is not added
    // again.
    EXPECT_EQ(w.dip->bizimMesaj->toPlainText(), firstNote) << "the block once, the memo replaced";
    EXPECT_EQ(w.asagi.SaticiNotu(), "Satıcı birinci");

    // An order gone since the load has an empty footer.
    write([&](sql::Database& db) {
        sql::Statement(db, "DELETE FROM siparis_satir WHERE siparis_id = ?1").bindAll(third.id).run();
        sql::Statement(db, "DELETE FROM siparis WHERE id = ?1").bindAll(third.id).run();
    });
    // Row 2 still lists the deleted order's line from the load; focusing it clears the footer and
    // shows no message.
    w.cxGrid1->setFocusedTableRow(2);
    EXPECT_TRUE(w.dip->sizinMesaj->toPlainText().isEmpty());
    EXPECT_TRUE(w.dip->bizimMesaj->toPlainText().isEmpty());
    EXPECT_TRUE(footerValue(w, 0).isEmpty());
    EXPECT_TRUE(messages.messages().empty());
}

// ---- Changes ----

TEST_F(BalancesTest, DeletingABalanceClosesTheLineAfterYesAndSendsNothingAfterNo)
{
    const SavedOrder o = order(ids.a1, {{ids.fren, 5, 2}, {ids.filtre, 2}});
    std::unique_ptr<TForm1> form = openBalances("BAYI");
    Tbakiyesiparisler& w = balances(*form);

    // Answer "no" first; the question's default button is "no", and nothing reaches the server.
    messages.answer(mrNo);
    w.BakiyeyiSil1->trigger();
    ASSERT_EQ(messages.messages().size(), 1u);
    const ShownMessage question = messages.messages()[0];
    EXPECT_EQ(question.text, QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?"));
    EXPECT_EQ(question.kind, mtConfirmation);
    EXPECT_EQ(question.buttons, mbYesNo);
    EXPECT_EQ(question.first, mbNo);
    EXPECT_EQ(changesLogged(), 0);

    messages.clear();
    messages.answer(mrYes);
    w.BakiyeyiSil1->trigger();
    // After "yes" only the question has been shown; no confirmation follows a delete.
    EXPECT_EQ(messages.texts(), (std::vector<QString>{question.text})) << "no confirmation follows";
    // Deleting the balance of 5 with 2 delivered leaves miktar at the delivered 2, so the line has
    // no open part.
    EXPECT_EQ(stored("SELECT miktar FROM siparis_satir WHERE id = ?1", o.lines[0]), 2) << "MIKTAR, KALAN sent";
    // The closed line leaves the list and the second line remains.
    ASSERT_EQ(w.bakiyesepet.rowCount(), 1u);
    EXPECT_EQ(RowValues(w.bakiyesepet, 0).whole("STOKHAR_NO"), o.lines[1]);
    expectListIsTheServers(w);
}

TEST_F(BalancesTest, ChangingABalanceSetsTheNewQuantityAndConfirmsIt)
{
    const SavedOrder o = order(ids.a1, {{ids.fren, 5, 2}});
    std::unique_ptr<TForm1> form = openBalances("TEMSILCI");
    Tbakiyesiparisler& w = balances(*form);

    // Answering "no" to the question opens no dialog and sends nothing.
    messages.answer(mrNo);
    EXPECT_FALSE(inDialog<Tbakiyedegistir>(
        w, [&] { w.BakiyeDegistir1->trigger(); }, [](Tbakiyedegistir& d) { d.reject(); }))
        << "after \"Hayır\" nothing opens and nothing is sent";
    messages.clear();

    bool refusedEmpty = false;
    const bool shown = inDialog<Tbakiyedegistir>(w, [&] { w.BakiyeDegistir1->trigger(); }, [&](Tbakiyedegistir& d) {
        EXPECT_EQ(d.barkod->text(), QStringLiteral("ZLV-100001"));
        EXPECT_EQ(d.aciklama->text(), QStringLiteral("ÖN FREN BALATASI DOBLO 1.3 MULTIJET"));
        EXPECT_EQ(d.marka->text(), QStringLiteral("TORKAN"));
        EXPECT_EQ(d.alinan->text(), QStringLiteral("5"));
        EXPECT_EQ(d.teslim->text(), QStringLiteral("2"));
        // The stock on hand is shown to TEMSILCI, unlike to a dealer in the next test.
        EXPECT_EQ(d.elimizde->text(), QStringLiteral("50"));
        EXPECT_TRUE(d.elimizde->isVisible());
        // The old balance is 5 − 2 = 3; the new quantity starts at 1 within 1 to 1000 and has the
        // focus.
        EXPECT_EQ(d.eski->text(), QStringLiteral("3"));
        EXPECT_EQ(d.adet->value(), 1);
        EXPECT_EQ(d.adet->minimum(), 1);
        EXPECT_EQ(d.adet->maximum(), 1000);
        EXPECT_EQ(d.focusWidget(), d.adet);
        saveShot(d.grab(), "balances-quantity-dialog");
        // Return with an empty quantity must leave the dialog open; refusedEmpty records that.
        d.adet->clear();
        QTest::keyClick(d.adet, Qt::Key_Return);
        refusedEmpty = d.isVisible();
        QTest::keyClicks(d.adet, QStringLiteral("7"));
        QTest::keyClick(d.adet, Qt::Key_Return);
    });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(refusedEmpty) << "Enter without a quantity does not close";
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"));
    // Unlike the delete question, this one defaults to "yes".
    EXPECT_EQ(messages.messages()[0].first, mbYes);
    const ShownMessage done = messages.messages()[1];
    EXPECT_EQ(done.text, QStringLiteral("Bakiye Değiştirildi !"));
    EXPECT_EQ(done.kind, mtInformation);
    EXPECT_EQ(done.buttons, mbOKOnly);
    // The new balance is the open part: 2 delivered + 7 gives miktar 9.
    EXPECT_EQ(stored("SELECT miktar FROM siparis_satir WHERE id = ?1", o.lines[0]), 9) << "2 delivered + 7 open";
    EXPECT_EQ(cell(w, 0, "KALAN"), 7);
    expectListIsTheServers(w);
}

TEST_F(BalancesTest, ADealerMayLowerABalanceButNotRaiseIt)
{
    const SavedOrder o = order(ids.a1, {{ids.fren, 5}});
    std::unique_ptr<TForm1> form = openBalances("BAYI");
    Tbakiyesiparisler& w = balances(*form);
    // Clears the messages first, so the indexes below refer to this attempt only.
    const auto changeTo = [&](int quantity) {
        messages.clear();
        return inDialog<Tbakiyedegistir>(w, [&] { w.BakiyeDegistir1->trigger(); }, [&](Tbakiyedegistir& d) {
            EXPECT_FALSE(d.elimizde->isVisible()) << "dealers do not see the stock on hand";
            d.adet->setValue(quantity);
            d.Degistir->click();
        });
    };

    // Raising 5 to 6 is refused with an error and miktar stays 5.
    ASSERT_TRUE(changeTo(6));
    EXPECT_EQ(messages.texts(), (std::vector<QString>{QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"),
                                                      QStringLiteral("Bu işlem için yetkiniz yok.")}));
    EXPECT_EQ(messages.messages()[1].kind, mtError);
    EXPECT_EQ(stored("SELECT miktar FROM siparis_satir WHERE id = ?1", o.lines[0]), 5);

    // Lowering to 4 is accepted and confirmed.
    ASSERT_TRUE(changeTo(4));
    EXPECT_EQ(messages.texts().back(), QStringLiteral("Bakiye Değiştirildi !"));
    EXPECT_EQ(stored("SELECT miktar FROM siparis_satir WHERE id = ?1", o.lines[0]), 4);
    expectListIsTheServers(w);
}

TEST_F(BalancesTest, AManagerChangesThePriceAndDiscountOfALine)
{
    const SavedOrder o = order(ids.a1, {{ids.fren, 4, 1}});
    std::unique_ptr<TForm1> form = openBalances("MUDUR");
    Tbakiyesiparisler& w = balances(*form);
    ASSERT_TRUE(w.FiyatDegistir1->isVisible());

    const bool shown = inDialog<Tfiyatdegistir>(w, [&] { w.FiyatDegistir1->trigger(); }, [&](Tfiyatdegistir& d) {
        // The dialog opens with the line's price and its discount rate, both shown with a currency
        // suffix.
        EXPECT_EQ(d._fiyat->text(), QStringLiteral("100,00 TL"));
        EXPECT_EQ(d._iskonto->text(), QStringLiteral("10,00 TL"));
        d._fiyat->selectAll();
        QTest::keyClicks(d._fiyat, QStringLiteral("80,5"));
        d._iskonto->selectAll();
        QTest::keyClicks(d._iskonto, QStringLiteral("12,5"));
        // 80,50 less 12,5 %: 80,50 × 0,875 = 70,4375, shown as 70,44.
        EXPECT_EQ(d.LBLNET->text(), QStringLiteral("70,44"));
        saveShot(d.grab(), "balances-price-dialog");
        d.Degistir->click();
    });
    ASSERT_TRUE(shown);
    ASSERT_EQ(messages.messages().size(), 1u) << "no question before a price change";
    const ShownMessage done = messages.messages()[0];
    EXPECT_EQ(done.text, QStringLiteral("Fiyat Değiştirildi !"));
    EXPECT_EQ(done.kind, mtInformation);
    EXPECT_TRUE(done.standardBox);
    // Stored as 8050 kuruş and 1250 hundredths of a percent.
    EXPECT_EQ(stored("SELECT birim_fiyat_kr FROM siparis_satir WHERE id = ?1", o.lines[0]), 8050);
    EXPECT_EQ(stored("SELECT indirim_oran FROM siparis_satir WHERE id = ?1", o.lines[0]), 1250);
    // The quantity is not touched by a price change.
    EXPECT_EQ(stored("SELECT miktar FROM siparis_satir WHERE id = ?1", o.lines[0]), 4) << "MIKTAR sent twice";
    EXPECT_EQ(cell(w, 0, "BIRIMFIYAT"), 80.5);
    expectListIsTheServers(w);
}

// A line changed by someone else between the load and the change: the server applies nothing.
struct StaleCase {
    const char* name;
    const char* user;
    void (*act)(Tbakiyesiparisler&);
    const char* told;
};

TEST_F(BalancesTest, AChangeOfALineChangedMeanwhileIsToldAndTheListReloaded)
{
    const StaleCase cases[] = {
        {"delete", "BAYI", [](Tbakiyesiparisler& w) { w.BakiyeyiSil1->trigger(); },
         "Bakiye silinemedi: satır bu arada değişmiş, liste yenilendi."},
        {"quantity", "TEMSILCI",
         [](Tbakiyesiparisler& w) {
             inDialog<Tbakiyedegistir>(w, [&] { w.BakiyeDegistir1->trigger(); },
                                       [](Tbakiyedegistir& d) { d.Degistir->click(); });
         },
         "Bakiye değiştirilemedi: satır bu arada değişmiş, liste yenilendi."},
        {"price", "MUDUR",
         [](Tbakiyesiparisler& w) {
             inDialog<Tfiyatdegistir>(w, [&] { w.FiyatDegistir1->trigger(); },
                                      [](Tfiyatdegistir& d) { d.Degistir->click(); });
         },
         "Fiyat değiştirilemedi: satır bu arada değişmiş, liste yenilendi."},
    };
    // The fixture is not reset between cases, so each case adds an order and the earlier ones stay
    // listed.
    for (const StaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SavedOrder o = order(ids.a1, {{ids.fren, 5}});
        std::unique_ptr<TForm1> form = openBalances(c.user);
        Tbakiyesiparisler& w = balances(*form);
        // The newest order's line is the last row, so this focuses the line seeded by this case.
        w.cxGrid1->setFocusedTableRow(w.bakiyesepet.rowCount() - 1);
        // Someone else gives the line another item and quantity after the window loaded it.
        write([&](sql::Database& db) {
            // Item and quantity change under the window, so what it loaded no longer matches the
            // server.
            sql::Statement(db, "UPDATE siparis_satir SET stok_id = ?2, miktar = 6 WHERE id = ?1")
                .bindAll(o.lines[0], ids.filtre)
                .run();
        });
        messages.clear();
        // The quantity case clicks with the dialog's starting quantity and the price case with the
        // unchanged values.
        c.act(w);
        const std::vector<QString> texts = messages.texts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), QString::fromUtf8(c.told));
        EXPECT_EQ(messages.messages().back().kind, mtWarning);
        // Checked in every case, so no case may log a change.
        EXPECT_EQ(changesLogged(), 0);
        expectListIsTheServers(w);
        messages.clear();
    }
}

// ---- The price dialog ----

struct PreviewCase {
    double price, discount, vatRate;
    const char* net;
    const char* withVat;
};

// Runs without the server fixture: the dialog is built from a price, discount and VAT rate alone.
TEST(PriceDialog, PreviewsTheNetPriceAndThePriceWithTheLinesVatAtEveryKey)
{
    MessageRecorder messages;
    // 100 less 10 % is 90,00, and 90,00 at 18 % is 106,20; a 5 with no discount shows as 05,00,
    // with two digits before the comma.
    const PreviewCase cases[] = {
        {100, 10, 18, "90,00", "106,20"},
        {100, 0, 18, "100,00", "118,00"},
        {100, 10, 8, "90,00", "97,20"},
        {5, 0, 0, "05,00", "05,00"},
    };
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(c.net);
        Tfiyatdegistir d(nullptr, c.price, c.discount, c.vatRate);
        d.show();
        // The preview labels stay empty until a key arrives; End changes no value but fills them.
        EXPECT_TRUE(d.LBLNET->text().isEmpty()) << "filled at the first key";
        QTest::keyClick(d._fiyat, Qt::Key_End);
        EXPECT_EQ(d.LBLNET->text(), QString::fromUtf8(c.net));
        EXPECT_EQ(d.LABELKDV->text(), QString::fromUtf8(c.withVat));
    }
    // netFiyat treats a negative discount as none: 100 stays 100.
    EXPECT_EQ(netFiyat(100, -5), 100) << "a negative discount is none";

    Tfiyatdegistir d(nullptr, 100, 0, 18);
    d.show();
    d._iskonto->clear();
    QTest::keyClicks(d._iskonto, QStringLiteral("150"));
    // The third digit of 150 is refused, so the discount stays at 15.
    EXPECT_EQ(d._iskonto->text(), QStringLiteral("15")) << "no discount above 100";
    d._fiyat->clear();
    QTest::keyClicks(d._fiyat, QStringLiteral("abc"));
    // Text that is no number counts as 0 and previews as 00,00.
    EXPECT_EQ(d.LBLNET->text(), QStringLiteral("00,00")) << "unreadable text is 0";
    EXPECT_TRUE(messages.messages().empty());
}

// ---- Export ----

TEST_F(BalancesTest, ExcelKaydetWritesTheGridAndACancelledDialogWritesNothing)
{
    order(ids.a1, {{ids.fren, 5, 2}, {ids.filtre, 3, 0, 4550, 0, 800}});
    std::unique_ptr<TForm1> form = openBalances("BAYI");
    Tbakiyesiparisler& w = balances(*form);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("bakiyeler"));

    {
        // The empty path answers the save dialog as cancelled; the answer holds only inside these
        // braces.
        SavePathAnswer cancelled{QString()};
        w.ExcelKaydetTus->click();
    }
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".xls")));
    {
        // The path is given without an extension; the file is looked for with .xls added.
        SavePathAnswer answer{target};
        w.ExcelKaydetTus->click();
    }
    const std::vector<ReadSheet> read = readBack(target + QStringLiteral(".xls"));
    ASSERT_EQ(read.size(), 1u);
    // An empty difference means the sheet holds exactly what the grid would export; three rows are
    // the captions and the two lines.
    EXPECT_EQ(differences(w.cxGrid1->toSheet(), read[0]), QString());
    EXPECT_EQ(read[0].cells.size(), 3u) << "captions and both lines";
    EXPECT_TRUE(messages.messages().empty());
}

} // namespace
} // namespace zelvan::testing
