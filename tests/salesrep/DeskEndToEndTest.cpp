// A sales representative's way: he logs in, chooses the customer he works for in the desk, orders a part
// at a price he types, then switches to another customer and sees that customer's basket.
#include "server/storage/Sqlite.h"
#include "tests/client/DeskAnswer.h"
#include "tests/main/BasketFixture.h"
#include "tests/main/UserActions.h"
#include "ui/main/StockScreen.h"
#include "ui/widgets/AmountEdit.h"
#include "ui/widgets/GridColumns.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace zelvan::testing {
namespace {

class DeskEndToEndTest : public BasketFixture {
protected:
    void SetUp() override
    {
        BasketFixture::SetUp();
        writeDispatch();
    }
};

// Confirms the item entry dialog as soon as it shows, with `quantity` and the unit price `price` typed in.
class PricedEntry {
public:
    PricedEntry(int quantity, const QString& price)
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, quantity, price] {
            auto* dialog = qobject_cast<Tstokayarinti*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer_.stop();
            shown = true;
            dialog->adet->setValue(quantity);
            dialog->birimfiyat->setFocus();
            dialog->birimfiyat->selectAll();
            typeText(dialog->birimfiyat, price);
            dialog->ParcaliTus1->click();
        });
        timer_.start();
    }
    bool shown = false;

private:
    QTimer timer_;
};

TEST_F(DeskEndToEndTest, ARepresentativeOrdersForTheCustomerHeChoseAtHisPriceThenSwitchesCustomer)
{
    // The second customer already has a line in his basket.
    {
        Session s = as("TEMSILCI");
        ASSERT_EQ(s->SepetEkle(forAccount(ids.a2), ids.a2, static_cast<std::int32_t>(ids.amortisor), "", "", 1, 18, 0,
                               0, 0, 0),
                  1);
    }
    // The login window hands over to the desk, where he chooses the first customer.
    std::unique_ptr<TForm1> form = open("TEMSILCI", ids.a1, 1400);
    EXPECT_EQ(form->sbilgi.CARINO(), ids.a1);
    EXPECT_EQ(form->sepet.rowCount(), 0u);

    form->araedit->setFocus();
    typeText(form->araedit, QStringLiteral("ZLV-100001"));
    QTest::keyClick(form->araedit, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !form->stockScreen->searching(); }));
    {
        PricedEntry entry(2, QStringLiteral("87,65"));
        doubleClick(*form->stockScreen->cxGrid1, rowWithText(form->stok, "BARKOD", "ZLV-100001"), "ADI");
        ASSERT_TRUE(entry.shown);
    }
    form->sPageControl1->setCurrentWidget(form->ssepet);
    ASSERT_EQ(form->sepet.rowCount(), 1u);
    doubleClick(*basket(*form).cxGrid2, 0, "SEC");
    chooseCargo(*form, 0, 2);
    ConfirmationAnswer confirmation(true);
    order(*form).Button1->click();
    ASSERT_TRUE(confirmation.shown);
    ASSERT_EQ(messages.texts(), std::vector<QString>{QStringLiteral("Siparişiniz Gönderildi !")});

    // Stored for the customer he chose, at the price he typed.
    std::int64_t account = 0, price = 0, quantity = 0;
    write([&](server::sqlite::Database& db) {
        server::sqlite::Statement s(db, "SELECT o.cari_id, l.birim_fiyat_kr, l.miktar FROM siparis o "
                                        "JOIN siparis_satir l ON l.siparis_id = o.id");
        ASSERT_TRUE(s.step());
        account = s.integer(0);
        price = s.integer(1);
        quantity = s.integer(2);
        EXPECT_FALSE(s.step()) << "one order line";
    });
    EXPECT_EQ(account, ids.a1);
    EXPECT_EQ(price, 8765);
    EXPECT_EQ(quantity, 2);

    // "Başka Cari Seç": the second customer's basket, an empty stock list.
    {
        DeskAnswer desk(chooseAccount(static_cast<std::int32_t>(ids.a2)));
        form->musteritus->click();
        ASSERT_EQ(desk.shown, 1);
    }
    EXPECT_EQ(form->sbilgi.CARINO(), ids.a2);
    ASSERT_EQ(form->sepet.rowCount(), 1u);
    EXPECT_EQ(RowValues(form->sepet, 0).whole("STOKNO"), ids.amortisor);
    EXPECT_EQ(form->stok.rowCount(), 0u);
    EXPECT_EQ(form->caption(form->sstoklistesi), QStringLiteral("0=Stok Listesi"));
    EXPECT_EQ(form->sPageControl1->currentWidget(), form->sstoklistesi);
}

} // namespace
} // namespace zelvan::testing
