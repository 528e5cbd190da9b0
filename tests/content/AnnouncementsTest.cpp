// The tab "Duyurular" against the real server: the pictures, and where an announcement's action leads.
#include "tests/content/ContentSeed.h"
#include "tests/main/MainWindowFixture.h"
#include "ui/content/AnnouncementsScreen.h"
#include "ui/content/ContentAction.h"
#include "ui/main/OfferScreen.h"
#include "ui/main/StockScreen.h"

#include <QTableWidget>

namespace zelvan::testing {
namespace {

// Main window fixture for the Duyurular tab: screen() reaches the tab's screen through the form,
// and every tab change is followed by waitForLoads() so the checks see settled grids.
class AnnouncementsTest : public MainWindowFixture {
protected:
    static AnnouncementsScreen& screen(TForm1& form) { return *form.announcementsScreen; }

    // Making the stock list current first makes the announcements tab current again even when it
    // already was, so a second call loads it again; AFailedLoadSaysSoAndKeepsTheRows relies on
    // that.
    void showTab(TForm1& form)
    {
        form.sPageControl1->setCurrentWidget(form.sstoklistesi);
        waitForLoads(form);
        form.sPageControl1->setCurrentWidget(form.sTabSheetduyuru);
        waitForLoads(form);
    }

    // Waits until the announcements, new items and campaign screens have stopped loading and the
    // stock search has ended; the assertion fails the test when waitUntil gives up.
    void waitForLoads(TForm1& form)
    {
        ASSERT_TRUE(waitUntil([&] {
            return !screen(form).loading() && !form.newItemsScreen->loading() && !form.campaignScreen->loading() &&
                   !form.stockScreen->searching();
        }));
    }

    // A row's picture is the decoration of its first cell; a null pixmap means the row shows none.
    static QPixmap pictureOf(TForm1& form, int row)
    {
        return screen(form).cxGridduyuru->item(row, 0)->data(Qt::DecorationRole).value<QPixmap>();
    }
};

TEST_F(AnnouncementsTest, EachAnnouncementIsARowWithItsPictureOrNone)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    write([&](server::sqlite::Database& db) {
        // Three kinds of row: a JPEG that decodes, no picture (NULL), and bytes that are no image
        // at all.
        insertAdverts(db, {{"Bir", "#KAMPANYA#", jpegBytes()}, {"İki", "", std::nullopt}, {"Üç", "X", "not a picture"}});
    });
    showTab(*form);
    QTableWidget& grid = *screen(*form).cxGridduyuru;
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.rowHeight(0), 405);
    EXPECT_FALSE(pictureOf(*form, 0).isNull());
    EXPECT_TRUE(pictureOf(*form, 1).isNull());
    // A picture that does not decode shows the placeholder.
    EXPECT_FALSE(pictureOf(*form, 2).isNull());
    EXPECT_TRUE(grid.isEnabled());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(AnnouncementsTest, AFailedLoadSaysSoAndKeepsTheRows)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    write([&](server::sqlite::Database& db) { insertAdverts(db, {{"Bir", "", jpegBytes()}}); });
    showTab(*form);
    // With the server stopped, the second showTab reload fails: exactly one message with the
    // connection text appears, and the row loaded before stays.
    stopServer();
    showTab(*form);
    EXPECT_EQ(screen(*form).cxGridduyuru->rowCount(), 1);
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts().front(), QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
}

// One stored arama text and the target contentTarget must give for it; name becomes the test's
// suffix.
struct ActionCase {
    const char* name;
    const char* arama;
    ContentTarget target;
};
// Failure output names the case instead of dumping its bytes.
void PrintTo(const ActionCase& c, std::ostream* out)
{
    *out << c.name;
}

class ActionTest : public ::testing::TestWithParam<ActionCase> {};

TEST_P(ActionTest, TheStoredTextDecides)
{
    EXPECT_EQ(contentTarget(QString::fromUtf8(GetParam().arama)), GetParam().target);
}

// Only an exact marker opens a tab: #YENI# with a plain I, or #KAMPANYA# after a blank, is
// searched as text, while an empty or all-blank text leads nowhere.
const ActionCase Actions[] = {
    {"Campaign", "#KAMPANYA#", ContentTarget::Campaign},
    {"NewItemsWithDottedCapitalI", "#YENİ#", ContentTarget::NewItems},
    {"NewItemsWithPlainI", "#YENI#", ContentTarget::Search},
    {"CampaignAfterABlank", " #KAMPANYA#", ContentTarget::Search},
    {"PartNumber", "ZLV-100001", ContentTarget::Search},
    {"Empty", "", ContentTarget::Nothing},
    {"Blanks", "   ", ContentTarget::Nothing},
};

// The name lambda makes each case's name the test name, for example
// Cases/ActionTest.Campaign/Campaign.
INSTANTIATE_TEST_SUITE_P(Cases, ActionTest, ::testing::ValuesIn(Actions),
                         [](const auto& p) { return std::string(p.param.name); });

// The double-click in the window: the tab it opens, or the search it starts, or nothing.
class AnnouncementDoubleClickTest : public AnnouncementsTest, public ::testing::WithParamInterface<ActionCase> {};

// Runs the same Actions cases through the window, seeding one announcement whose arama is the
// case's text.
TEST_P(AnnouncementDoubleClickTest, LeadsWhereTheActionSays)
{
    const ActionCase& c = GetParam();
    std::unique_ptr<TForm1> form = open("BAYI");
    write([&](server::sqlite::Database& db) { insertAdverts(db, {{"Bir", c.arama, jpegBytes()}}); });
    showTab(*form);
    // The search box is cleared first, so its text afterwards shows whether this action started a
    // search.
    form->araedit->clear();
    screen(*form).cxGridduyuru->setCurrentCell(0, 0);
    // followFocused acts on the current cell as a double-click would; waitForLoads then lets any
    // tab load or search it started finish.
    screen(*form).followFocused();
    waitForLoads(*form);

    // Nothing keeps the announcements tab current; Search expects the stock list with the stored
    // text in the search box, for example ZLV-100001.
    QWidget* expected = form->sTabSheetduyuru;
    switch (c.target) {
    case ContentTarget::Nothing: break;
    case ContentTarget::Campaign: expected = form->skampanyali; break;
    case ContentTarget::NewItems: expected = form->syeniler; break;
    case ContentTarget::Search: expected = form->sstoklistesi; break;
    }
    EXPECT_EQ(form->sPageControl1->currentWidget(), expected);
    EXPECT_EQ(form->araedit->text(), c.target == ContentTarget::Search ? QString::fromUtf8(c.arama) : QString());
}

INSTANTIATE_TEST_SUITE_P(Cases, AnnouncementDoubleClickTest, ::testing::ValuesIn(Actions),
                         [](const auto& p) { return std::string(p.param.name); });

// With no rows there is no cell to follow, so the tab must not change.
TEST_F(AnnouncementsTest, ADoubleClickOnAnEmptyGridDoesNothing)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    showTab(*form);
    screen(*form).followFocused();
    EXPECT_EQ(form->sPageControl1->currentWidget(), form->sTabSheetduyuru);
}

} // namespace
} // namespace zelvan::testing
