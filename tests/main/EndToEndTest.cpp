// A dealer's whole way to an order: the login window, a stock search, two parts through the item
// entry dialog, a changed quantity, one line marked, and the order sent; checked on the server.
#include "tests/main/BasketFixture.h"
#include "tests/main/UserActions.h"
#include "ui/main/RadioGroup.h"
#include "ui/main/StockScreen.h"
#include "ui/main/Tstokayarinti.h"
#include "ui/widgets/DataGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

namespace zelvan::testing {
namespace {

class EndToEndTest : public BasketFixture {};

TEST_F(EndToEndTest, ADealerSearchesAddsTwoPartsAndOrdersOneOfThem)
{
    writeDispatch();
    std::unique_ptr<TForm1> form = open("BAYI", 1400);
    StockScreen& stock = *form->stockScreen;

    // Search: both parts of the brake and filter ranges carry "ZLV-10000".
    form->araedit->setFocus();
    typeText(form->araedit, QStringLiteral("ZLV-10000"));
    QTest::keyClick(form->araedit, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !stock.searching(); }));
    ASSERT_EQ(form->stok.rowCount(), 3u);

    // Two parts into the basket through the item entry dialog.
    for (const char* code : {"ZLV-100001", "ZLV-100002"}) {
        ItemEntryAnswer entry(2);
        doubleClick(*stock.cxGrid1, rowWithText(form->stok, "BARKOD", code), "ADI");
        ASSERT_TRUE(entry.shown) << code;
    }
    ASSERT_EQ(serverLines().size(), 2u);

    // The basket: change the filter's quantity, mark the brake pads only.
    form->sPageControl1->setCurrentWidget(form->ssepet);
    ASSERT_EQ(form->sepet.rowCount(), 2u);
    DataGrid& grid = *basket(*form).cxGrid2;
    {
        ItemEntryAnswer change(5);
        doubleClick(grid, rowWithText(form->sepet, "BARKOD", "ZLV-100002"), "STOKADI");
        ASSERT_TRUE(change.shown);
    }
    doubleClick(grid, rowWithText(form->sepet, "BARKOD", "ZLV-100001"), "SEC");
    EXPECT_EQ(serverMarks(), (std::vector<std::int32_t>{1, 0}));

    // The order: third delivery type, the cargo type "Kargo", "Yurtiçi Kargo" and a message.
    OrderForm& o = order(*form);
    o.teslimbox->button(2)->click();
    chooseCargo(*form, 0, 2);
    o.aciklamagir->setFocus();
    typeText(o.aciklamagir, QStringLiteral("Hafta içi teslim"));
    ConfirmationAnswer confirmation(true);
    o.Button1->click();
    ASSERT_TRUE(confirmation.shown);
    EXPECT_EQ(messages.texts(), std::vector<QString>{QStringLiteral("Siparişiniz Gönderildi !")});

    // On the server: exactly that order, with the brake pads twice, company 42 and the message.
    std::int64_t orders = 0;
    std::int64_t firma = 0;
    std::string aciklama;
    std::vector<std::pair<std::int64_t, std::int64_t>> orderLines; // item, quantity
    write([&](server::sqlite::Database& db) {
        orders = *db.queryInteger("SELECT COUNT(*) FROM siparis");
        server::sqlite::Statement s(db, "SELECT kargo_firma_id, aciklama, cari_id, teslim_tipi_id FROM siparis");
        ASSERT_TRUE(s.step());
        firma = s.integer(0);
        aciklama = s.text(1);
        EXPECT_EQ(s.integer(2), ids.a1);
        EXPECT_EQ(s.integer(3), 3);
        server::sqlite::Statement l(db, "SELECT stok_id, miktar FROM siparis_satir");
        while (l.step())
            orderLines.emplace_back(l.integer(0), l.integer(1));
    });
    EXPECT_EQ(orders, 1);
    EXPECT_EQ(firma, 42);
    EXPECT_EQ(aciklama, "Hafta içi teslim");
    EXPECT_EQ(orderLines, (std::vector<std::pair<std::int64_t, std::int64_t>>{{ids.fren, 2}}));

    // The basket holds the other line, with its changed quantity, here and on the server.
    ASSERT_EQ(form->sepet.rowCount(), 1u);
    EXPECT_EQ(form->sepet.text(0, static_cast<std::size_t>(form->sepet.columnIndex("BARKOD"))), "ZLV-100002");
    EXPECT_EQ(form->sepet.number(0, static_cast<std::size_t>(form->sepet.columnIndex("MIKTAR"))), 5.0);
    EXPECT_EQ(serverColumn("STOKNO"), (std::vector<std::int32_t>{static_cast<std::int32_t>(ids.filtre)}));
    EXPECT_EQ(form->caption(form->ssepet), QStringLiteral("1=Sepet"));
}

} // namespace
} // namespace zelvan::testing
