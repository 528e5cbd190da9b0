// The tabs "Yeni Stoklar" and "Kampanyalı Stoklar" against the real server: the load each time the tab
// is shown, the failure, and the way from a row into the item entry dialog.
#include "server/storage/Sqlite.h"
#include "tests/main/InDialog.h"
#include "tests/main/MainWindowFixture.h"
#include "ui/main/OfferScreen.h"
#include "ui/main/Tstokayarinti.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/GridColumns.h"

#include <QSpinBox>
#include <QPushButton>

namespace zelvan::testing {
namespace {

// One tab under test. The screen and the page are member pointers into TForm1, applied with .* to
// the open form, so one test body serves both tabs.
struct Tab {
    const char* name;
    OfferScreen* TForm1::*screen;
    QWidget* TForm1::*page;
    const char* title; // after the count
};
void PrintTo(const Tab& t, std::ostream* out)
{
    *out << t.name;
}

const Tab NewItems{"NewItems", &TForm1::newItemsScreen, &TForm1::syeniler, "=Yeni Stoklar"};
const Tab Campaign{"Campaign", &TForm1::campaignScreen, &TForm1::skampanyali, "=Kampanyalı"};

class OfferTabsTest : public MainWindowFixture, public ::testing::WithParamInterface<Tab> {
protected:
    // After the fixture's own seeding, exactly one stock row has yeni_tarihi set, three days back.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The brake part is the only new one; the filter is on campaign in the fixture already.
        write([&](server::sqlite::Database& db) {
            server::sqlite::Statement(db, "UPDATE stok SET yeni_tarihi = NULL").run();
            server::sqlite::Statement(db, "UPDATE stok SET yeni_tarihi = date('now', '-3 days') WHERE id = ?1")
                .bindAll(ids.fren)
                .run();
        });
    }

    OfferScreen& screen(TForm1& form) const { return *(form.*GetParam().screen); }

    void showTab(TForm1& form)
    {
        // Passing through sstoklistesi first makes the asked page a change of current page on
        // every call. A second showTab then shows the tab anew instead of finding it already
        // current.
        form.sPageControl1->setCurrentWidget(form.sstoklistesi);
        form.sPageControl1->setCurrentWidget(form.*GetParam().page);
        // The load ends when loading() turns false. If it never does, the assert stops the test
        // here.
        ASSERT_TRUE(waitUntil([&] { return !screen(form).loading(); }));
    }

    // NewItems offers the brake part, the only row SetUp marks new. Campaign offers the filter
    // that the fixture already puts on campaign.
    std::int64_t offeredItem() const { return GetParam().name == std::string("NewItems") ? ids.fren : ids.filtre; }

    // The row of `item` focused, then a double-click's dialog looked at by `look`.
    bool inEntryDialog(TForm1& form, std::int64_t item, const std::function<void(Tstokayarinti&)>& look)
    {
        // Focuses the row whose STOK_STOKNO is `item`. With no match the focus is left as it was,
        // and with several matches the last one wins.
        OfferScreen& s = screen(form);
        for (std::size_t row = 0; row < s.rows.rowCount(); ++row)
            if (RowValues(s.rows, row).whole("STOK_STOKNO") == item)
                s.grid->setFocusedTableRow(row);
        // The result tells whether a Tstokayarinti dialog appeared. The empty-grid test relies on
        // it being false.
        return inDialog<Tstokayarinti>(form, [&] { s.enterFocusedRow(); }, look);
    }
};

TEST_P(OfferTabsTest, TheTabLoadsEachTimeItIsShownAndCountsInItsCaption)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    showTab(*form);
    OfferScreen& s = screen(*form);
    ASSERT_EQ(s.rows.rowCount(), 1u);
    EXPECT_EQ(RowValues(s.rows, 0).whole("STOK_STOKNO"), offeredItem());
    // The caption is the row count followed by the tab's title. For example, one row gives "1" +
    // "=Yeni Stoklar", that is "1=Yeni Stoklar".
    EXPECT_EQ(form->caption(form.get()->*GetParam().page), QStringLiteral("1") + QString::fromUtf8(GetParam().title));
    EXPECT_TRUE(s.grid->isEnabled());

    // Shown again: the server's list as it is now.
    write([&](server::sqlite::Database& db) {
        server::sqlite::Statement(db, "UPDATE stok SET yeni_tarihi = NULL").run();
        server::sqlite::Statement(db, "DELETE FROM kampanya").run();
    });
    showTab(*form);
    EXPECT_EQ(s.rows.rowCount(), 0u);
    EXPECT_EQ(form->caption(form.get()->*GetParam().page), QStringLiteral("0") + QString::fromUtf8(GetParam().title));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_P(OfferTabsTest, AFailedLoadSaysSoAndKeepsTheRows)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    showTab(*form);
    ASSERT_EQ(screen(*form).rows.rowCount(), 1u);
    // With the server stopped, showing the tab again must leave the earlier row and an enabled
    // grid. It must also give exactly one connection message.
    stopServer();
    showTab(*form);
    EXPECT_EQ(screen(*form).rows.rowCount(), 1u);
    EXPECT_TRUE(screen(*form).grid->isEnabled());
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts().front(), QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
}

TEST_P(OfferTabsTest, ADoubleClickOpensTheEntryDialogForANewLine)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    showTab(*form);
    // The dialog opens titled for adding, on the offered item. Quantity 3 with ParcaliTus1 must
    // put one basket line with MIKTAR 3.
    const bool seen = inEntryDialog(*form, offeredItem(), [&](Tstokayarinti& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Sepete Ekle"));
        EXPECT_EQ(d._stokno, offeredItem());
        d.adet->setValue(3);
        d.ParcaliTus1->click();
    });
    ASSERT_TRUE(seen);
    const LocalTable& sepet = form->sepet;
    ASSERT_EQ(sepet.rowCount(), 1u);
    EXPECT_EQ(RowValues(sepet, 0).whole("STOKNO"), offeredItem());
    EXPECT_EQ(RowValues(sepet, 0).whole("MIKTAR"), 3);
}

TEST_P(OfferTabsTest, ADoubleClickOnAnItemInTheBasketChangesThatLine)
{
    {
        // The session exists only inside this block. The basket line is put on the server for a1
        // before the form opens, and the call must return 1.
        Session s = as("BAYI");
        ASSERT_EQ(s->SepetEkle(forAccount(ids.a1), ids.a1, static_cast<std::int32_t>(offeredItem()), "", "", 2, 18, 0,
                               0, 0, 0),
                  1);
    }
    std::unique_ptr<TForm1> form = open("BAYI");
    showTab(*form);
    // Because the item is already in the basket, the dialog opens in its change mode and shows the
    // stored quantity 2. ParcaliTus2 then leaves it.
    const bool seen = inEntryDialog(*form, offeredItem(), [&](Tstokayarinti& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Sepet Satırı Değiştir"));
        EXPECT_EQ(d.adet->value(), 2);
        d.ParcaliTus2->click();
    });
    EXPECT_TRUE(seen);
}

TEST_P(OfferTabsTest, ADoubleClickOnAnEmptyGridDoesNothing)
{
    write([&](server::sqlite::Database& db) {
        server::sqlite::Statement(db, "UPDATE stok SET yeni_tarihi = NULL").run();
        server::sqlite::Statement(db, "DELETE FROM kampanya").run();
    });
    std::unique_ptr<TForm1> form = open("BAYI");
    showTab(*form);
    // With no rows, entering the focused row must open no dialog. The reject lambda only matters
    // if one appears anyway.
    EXPECT_FALSE(inDialog<Tstokayarinti>(*form, [&] { screen(*form).enterFocusedRow(); }, [](Tstokayarinti& d) { d.reject(); }));
}

INSTANTIATE_TEST_SUITE_P(Tabs, OfferTabsTest, ::testing::Values(NewItems, Campaign),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MainWindowFixture, UsersWithoutCampaignsSeeNoCampaignColumnsInTheNewItems)
{
    // The KAMPANYASIZ user, opened for a2, must see no K column, no KAMPFIYAT column on offer, and
    // no campaign tab.
    std::unique_ptr<TForm1> form = open("KAMPANYASIZ", ids.a2, 1280);
    EXPECT_FALSE(form->newItemsScreen->grid->columnVisible("K"));
    EXPECT_FALSE(form->newItemsScreen->grid->columnOffered("KAMPFIYAT"));
    EXPECT_FALSE(form->sPageControl1->isTabVisible(form->sPageControl1->indexOf(form->skampanyali)));
}

} // namespace
} // namespace zelvan::testing
