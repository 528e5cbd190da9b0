// The opening adverts against the real server: paging past both ends, the keys, a picture that does not
// decode, and the hand-off at the end of the main window's start-up.
#include "tests/content/ContentSeed.h"
#include "tests/main/MainWindowFixture.h"
#include "ui/content/Tacilisreklam.h"
#include "ui/main/OfferScreen.h"
#include "ui/main/StockScreen.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace zelvan::testing {
namespace {

class OpeningAdvertsTest : public MainWindowFixture {
protected:
    void seedThree()
    {
        write([&](server::sqlite::Database& db) {
            // Three adverts. The first and third carry an action text and a real JPEG. The second
            // has no action and a picture text that does not decode.
            insertAdverts(db, {{"Bir", "#KAMPANYA#", jpegBytes(Qt::red)},
                               {"İki", "", "not a picture"},
                               {"Üç", "#YENİ#", jpegBytes(Qt::green)}});
        });
    }

    // The window opened on the first advert, its load done.
    std::unique_ptr<Tacilisreklam> opened()
    {
        // The session is kept in a member rather than a local, so it outlives this call alongside
        // the window that was given its bagc.
        session_ = loggedIn("BAYI");
        auto window = std::make_unique<Tacilisreklam>(nullptr);
        window->Ac(session_->bagc);
        // This is EXPECT, not ASSERT, because gtest's ASSERT macros return from the enclosing
        // function and cannot be used in one that returns a value.
        EXPECT_TRUE(waitUntil([&] { return !window->loading(); }));
        return window;
    }

    // Being void, settle can ASSERT, so a load that never ends stops the test.
    void settle(Tacilisreklam& w) { ASSERT_TRUE(waitUntil([&] { return !w.loading(); })); }

    std::unique_ptr<ClientSession> session_;
};

TEST_F(OpeningAdvertsTest, PagesThroughTheAdvertsAndStopsAtBothEnds)
{
    seedThree();
    std::unique_ptr<Tacilisreklam> w = opened();
    EXPECT_EQ(w->Label2->text(), QStringLiteral("1 / 3"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Bir"));
    EXPECT_EQ(w->arama, QStringLiteral("#KAMPANYA#"));

    // Stepping back from the first page starts no load and leaves the page at 1 / 3.
    w->Button1Click(); // already on the first
    EXPECT_FALSE(w->loading());
    EXPECT_EQ(w->Label2->text(), QStringLiteral("1 / 3"));

    // The right arrow key pages forward like Button2, and the left arrow later pages back.
    QTest::keyClick(w.get(), Qt::Key_Right);
    settle(*w);
    // The second picture does not decode: its title and the placeholder, no action.
    EXPECT_EQ(w->Label1->text(), QStringLiteral("İki"));
    // The undecodable second picture still yields a non-null pixmap, the placeholder, and arama is
    // cleared.
    EXPECT_FALSE(w->cxImage1->pixmap().isNull());
    EXPECT_EQ(w->arama, QString());
    EXPECT_EQ(w->Label2->text(), QStringLiteral("2 / 3"));

    w->Button2->click();
    settle(*w);
    EXPECT_EQ(w->Label2->text(), QStringLiteral("3 / 3"));
    // Stepping forward from the last page starts no load either.
    w->Button2Click(); // already on the last
    EXPECT_FALSE(w->loading());
    EXPECT_EQ(w->Label2->text(), QStringLiteral("3 / 3"));

    QTest::keyClick(w.get(), Qt::Key_Left);
    settle(*w);
    EXPECT_EQ(w->Label1->text(), QStringLiteral("İki"));
    EXPECT_TRUE(w->Button1->isEnabled());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(OpeningAdvertsTest, APositionWithoutARecordChangesNothing)
{
    seedThree();
    std::unique_ptr<Tacilisreklam> w = opened();
    // Position 9 has no advert among the three. Title, counter and the next button must stay as on
    // page 1.
    w->REsimGoster(9);
    settle(*w);
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Bir"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("1 / 3"));
    EXPECT_TRUE(w->Button2->isEnabled());
}

// A way of closing the window and the result() it must leave.
struct CloseCase {
    const char* name;
    std::function<void(Tacilisreklam&)> act;
    int result;
};
void PrintTo(const CloseCase& c, std::ostream* out)
{
    *out << c.name;
}

class AdvertClosingTest : public OpeningAdvertsTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AdvertClosingTest, ClosesWithItsResult)
{
    seedThree();
    std::unique_ptr<Tacilisreklam> w = opened();
    // The window is shown first, so isVisible turning false proves the action closed it.
    w->show();
    GetParam().act(*w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), GetParam().result);
}

// Escape, Enter, any letter key and Button1xxx all close with Closed. Only a click on a picture
// with an action gives PictureChosen.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdvertClosingTest,
    ::testing::Values(CloseCase{"Escape", [](Tacilisreklam& w) { QTest::keyClick(&w, Qt::Key_Escape); }, Tacilisreklam::Closed},
                      CloseCase{"Enter", [](Tacilisreklam& w) { QTest::keyClick(&w, Qt::Key_Return); }, Tacilisreklam::Closed},
                      CloseCase{"Letter", [](Tacilisreklam& w) { QTest::keyClick(&w, Qt::Key_A); }, Tacilisreklam::Closed},
                      CloseCase{"Kapat", [](Tacilisreklam& w) { w.Button1xxx->click(); }, Tacilisreklam::Closed},
                      CloseCase{"PictureWithAction",
                                [](Tacilisreklam& w) { QTest::mouseClick(w.cxImage1, Qt::LeftButton); },
                                Tacilisreklam::PictureChosen},
                      CloseCase{"PictureWithoutAction",
                                [](Tacilisreklam& w) {
                                    // An action text of blanks only counts as no action, so the
                                    // click closes with Closed.
                                    w.arama = QStringLiteral("  ");
                                    QTest::mouseClick(w.cxImage1, Qt::LeftButton);
                                },
                                Tacilisreklam::Closed}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(OpeningAdvertsTest, WithoutAdvertsTheStartUpOpensNoWindow)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    // With no adverts seeded, the start-up counts 0 and creates no Tacilisreklam child.
    EXPECT_EQ(form->_acilisadet, 0);
    EXPECT_EQ(form->findChild<Tacilisreklam*>(), nullptr);
}

TEST_F(OpeningAdvertsTest, TheStartUpShowsTheAdvertsAndAChosenPictureLeadsToItsTab)
{
    seedThree();
    std::unique_ptr<TForm1> form;
    bool first = false;
    // The window is the main window's, which the start-up is still building: found as the modal one.
    bool seen = false;
    QTimer timer;
    timer.setInterval(5);
    // open() has not returned while the advert window is modal. The timer's ticks run in that
    // window's own event loop and catch it as the active modal widget.
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        auto* shown = qobject_cast<Tacilisreklam*>(QApplication::activeModalWidget());
        if (shown == nullptr)
            return;
        // Stopped at once, so ticks during the waits below do not enter this handler again.
        timer.stop();
        seen = true;
        Tacilisreklam& w = *shown;
        // Each page waited for; the window is closed whatever the waits gave.
        EXPECT_TRUE(waitUntil([&] { return !w.loading(); }));
        first = w.Label2->text() == QStringLiteral("1 / 3");
        // Pages 2 and 3 through Button2Click. The third advert carries "#YENİ#", which the click
        // on its picture must turn into the syeniler tab.
        for (int page = 2; page <= 3; ++page) {
            w.Button2Click();
            EXPECT_TRUE(waitUntil([&] { return !w.loading(); }));
        }
        w.cxImage1Click(); // "#YENİ#"
    });
    timer.start();
    form = open("BAYI");
    ASSERT_TRUE(seen);
    EXPECT_TRUE(first);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->_acilisadet, 3);
    EXPECT_EQ(form->sPageControl1->currentWidget(), form->syeniler);
    // Choosing the picture starts the new items load. The test ends only once it is done.
    ASSERT_TRUE(waitUntil([&] { return !form->newItemsScreen->loading(); }));
}

} // namespace
} // namespace zelvan::testing
