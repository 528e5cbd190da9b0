// A dealer looks back at an order he sent through the windows: he finds it among the previous orders,
// opens its detail, lowers its open balance, and reads his statement; each step checked on the server.
#include "server/storage/Sqlite.h"
#include "tests/main/BasketFixture.h"
#include "tests/main/InDialog.h"
#include "tests/main/UserActions.h"
#include "ui/history/BalancesTab.h"
#include "ui/history/OrderFooter.h"
#include "ui/history/PreviousOrdersScreen.h"
#include "ui/history/StatementScreen.h"
#include "ui/history/Tayrinti_siparis.h"
#include "ui/history/Tbakiyedegistir.h"
#include "ui/history/Tbakiyesiparisler.h"
#include "ui/main/StockScreen.h"
#include "ui/widgets/CaptionValueGroup.h"
#include "ui/widgets/GridColumns.h"
#include "workstation/NumberFormat.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace zelvan::testing {
namespace {

class HistoryEndToEndTest : public BasketFixture {
protected:
    void SetUp() override
    {
        BasketFixture::SetUp();
        writeDispatch();
    }

    // Shows `page` after another tab, as a click on its tab does, and waits while `loading`.
    void showTab(TForm1& form, QWidget* page, const std::function<bool()>& loading)
    {
        // Switching to the stock list first makes the next line a real change of the current page,
        // as a click on the tab is, even when `page` was already current.
        form.sPageControl1->setCurrentWidget(form.sstoklistesi);
        form.sPageControl1->setCurrentWidget(page);
        // The load flag is polled until it reads false. Because this helper returns void, a failed
        // wait ends only the helper, and gtest marks the test failed.
        ASSERT_TRUE(waitUntil([&] { return !loading(); }));
    }

    // Turns whole kuruş into the shown text. For example, 125050 becomes 1250.50 before `format`
    // is applied. The grand total passes "#,###,##00.00", which keeps two integer digits.
    static QString money(std::int64_t kurus, std::string_view format = MoneyDisplayFormat)
    {
        return formatDisplay(static_cast<double>(kurus) / 100, format);
    }
};

TEST_F(HistoryEndToEndTest, AnOrderSentThroughTheWindowsIsFoundItsBalanceLoweredAndTheStatementRead)
{
    // Opens the main window as the dealer user BAYI.
    std::unique_ptr<TForm1> form = open("BAYI", 1400);

    // The order: three brake pads through the item entry dialog, marked in the basket, sent.
    form->araedit->setFocus();
    // Typing the barcode and pressing Return starts the stock search. The item can be
    // double-clicked only after `searching()` turns false.
    typeText(form->araedit, QStringLiteral("ZLV-100001"));
    QTest::keyClick(form->araedit, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !form->stockScreen->searching(); }));
    {
        // While `entry` is in scope, the item entry dialog is answered with a quantity of 3. The
        // braces end that answer before the basket is looked at.
        ItemEntryAnswer entry(3);
        doubleClick(*form->stockScreen->cxGrid1, rowWithText(form->stok, "BARKOD", "ZLV-100001"), "ADI");
        ASSERT_TRUE(entry.shown);
    }
    form->sPageControl1->setCurrentWidget(form->ssepet);
    ASSERT_EQ(form->sepet.rowCount(), 1u);
    // The double-click on the SEC column marks the only basket line, so it is counted in the
    // order.
    doubleClick(*basket(*form).cxGrid2, 0, "SEC");
    chooseCargo(*form, 0, 2);
    // The confirmation question that the send button asks is answered yes.
    ConfirmationAnswer confirmation(true);
    order(*form).Button1->click();
    ASSERT_TRUE(confirmation.shown);
    ASSERT_EQ(messages.texts(), std::vector<QString>{QStringLiteral("Siparişiniz Gönderildi !")});
    // The list is emptied so that later message checks see only what the next steps say.
    messages.clear();

    std::int64_t id = 0, tutar = 0, indirim = 0, net = 0, vergi = 0, lineId = 0;
    // Only one order exists at this point, so the first `siparis` row is the one just sent. Its
    // totals are in kuruş and feed the footer texts checked below.
    write([&](server::sqlite::Database& db) {
        server::sqlite::Statement o(db, "SELECT id, tutar_kr, indirim_tutar_kr, net_tutar_kr, vergi_kr FROM siparis");
        ASSERT_TRUE(o.step());
        id = o.integer(0);
        tutar = o.integer(1);
        indirim = o.integer(2);
        net = o.integer(3);
        vergi = o.integer(4);
        lineId = *db.queryInteger("SELECT id FROM siparis_satir WHERE siparis_id = ?1", id);
    });

    // "Önceki Siparişler": the order, and its detail by a double-click.
    PreviousOrdersScreen& previous = *form->previousOrdersScreen;
    showTab(*form, form->sonceki, [&] { return previous.loading(); });
    ASSERT_EQ(previous.ONCEKILER.rowCount(), 1u);
    // The list row carries the same number the server gave the order.
    EXPECT_EQ(RowValues(previous.ONCEKILER, 0).whole("IDNO"), id);
    // `inDialog` gives true only if the detail window opened and ran `look`.
    const bool detailShown = inDialog<Tayrinti_siparis>(
        *form, [&] { doubleClick(*previous.cxGrid3, 0, "TARIH"); },
        [&](Tayrinti_siparis& w) {
            ASSERT_EQ(w.sepet.rowCount(), 1u);
            EXPECT_EQ(RowValues(w.sepet, 0).text("BARKOD"), QStringLiteral("ZLV-100001"));
            EXPECT_EQ(RowValues(w.sepet, 0).number("MIKTAR"), 3.0);
            // Five footer lines are expected: Toplam, İndirim, Ara Toplam, Vergi and Genel Toplam.
            // The last is net plus VAT, in the two-integer-digit format.
            const QString totals[] = {money(tutar), money(indirim), money(net), money(vergi),
                                      money(net + vergi, "#,###,##00.00")};
            for (int line = 0; line < 5; ++line)
                EXPECT_EQ(w.alt->tutar->value(line)->text(), totals[line]) << "line " << line;
            // Closing ends the modal loop so that `inDialog` returns.
            w.Kapat->click();
        });
    ASSERT_TRUE(detailShown);

    // "Bakiyeler": the open balance of three, lowered to one through the quantity dialog.
    showTab(*form, form->sTabbakiyeler, [] { return false; });
    Tbakiyesiparisler* balances = form->balancesTab->window();
    ASSERT_NE(balances, nullptr);
    ASSERT_EQ(balances->bakiyesepet.rowCount(), 1u);
    EXPECT_EQ(RowValues(balances->bakiyesepet, 0).number("KALAN"), 3.0);
    // The change acts on the focused row. The yes queued on the next line answers the question it
    // asks first.
    balances->cxGrid1->setFocusedTableRow(0);
    messages.answer(mrYes);
    const bool changed = inDialog<Tbakiyedegistir>(*balances, [&] { balances->BakiyeDegistir1->trigger(); },
                                                   [](Tbakiyedegistir& d) {
                                                       d.adet->setValue(1);
                                                       d.Degistir->click();
                                                   });
    ASSERT_TRUE(changed);
    // Both the confirmation question and the success message are expected, in that order.
    EXPECT_EQ(messages.texts(), (std::vector<QString>{QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"),
                                                      QStringLiteral("Bakiye Değiştirildi !")}));
    std::int64_t open = 0;
    write([&](server::sqlite::Database& db) {
        // The open quantity is ordered minus delivered. After lowering, 3 becomes 1.
        open = *db.queryInteger("SELECT miktar - teslim_edilen FROM siparis_satir WHERE id = ?1", lineId);
    });
    EXPECT_EQ(open, 1);
    ASSERT_EQ(balances->bakiyesepet.rowCount(), 1u);
    EXPECT_EQ(RowValues(balances->bakiyesepet, 0).number("KALAN"), 1.0) << "the list was reloaded";
    messages.clear();

    // "Cari Ekstre": the account's movements with the running balance the server's totals give.
    const std::string year = QDate::currentDate().toString(QStringLiteral("yyyy")).toStdString();
    write([&](server::sqlite::Database& db) {
        server::sqlite::Statement s(db, "INSERT INTO cari_hareket (cari_id, tarih, tur, evrak_no, borc_kr, alacak_kr, vade, "
                                        "aciklama) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?2, '')");
        // Two debits and one credit. Together these three give 125050 − 30075 + 4999 = 99974
        // kuruş.
        for (auto [day, type, document, debit, credit] :
             {std::tuple{"-01-10", 2, "A-1", 125050, 0}, std::tuple{"-02-03", 7, "V-2", 0, 30075},
              std::tuple{"-02-20", 7, "V-3", 4999, 0}}) {
            // The statement is reset before each rebind so that one prepared statement inserts all
            // three rows.
            s.reset();
            s.bindAll(ids.a1, year + day, type, std::string(document), debit, credit).run();
        }
    });
    StatementScreen& statement = *form->statementScreen;
    showTab(*form, form->sccariekstre, [&] { return statement.loading(); });
    std::int64_t serverBalance = 0;
    write([&](server::sqlite::Database& db) {
        // The expected balance is computed by the server's own SQL sum, not by the test.
        serverBalance = *db.queryInteger("SELECT SUM(borc_kr - alacak_kr) FROM cari_hareket WHERE cari_id = ?1", ids.a1);
    });
    const LocalTable& rows = statement.EKSTRE;
    ASSERT_EQ(rows.rowCount(), 3u);
    // The last row's running balance must equal the whole sum, divided from kuruş into lira.
    EXPECT_DOUBLE_EQ(RowValues(rows, rows.rowCount() - 1).number("BAKIYE"), static_cast<double>(serverBalance) / 100);
    EXPECT_EQ(RowValues(rows, rows.rowCount() - 1).text("D"), QStringLiteral("B"));
    EXPECT_EQ(statement.cxGridEkstre->footerText("BAKIYE"), formatDisplay(static_cast<double>(serverBalance) / 100, ""));
    // Nothing was reported while the tab loaded or while the balance was changed after the earlier
    // `clear`.
    EXPECT_TRUE(messages.messages().empty());
}

} // namespace
} // namespace zelvan::testing
