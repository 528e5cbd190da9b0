// The main window shell on the offscreen platform, logged in through the real login window.
#include "server/demo/DemoPictures.h"
#include "tests/main/MainWindowFixture.h"
#include "ui/main/TForm1.h"

#include <QApplication>
#include <QMovie>
#include <QTimer>

#include <array>
#include <cstdio>

namespace zelvan::testing {
namespace {

// Adds to the fixture a way to ask the server, as the same user, for the five counts the tab
// captions should show.
class MainWindowTest : public MainWindowFixture {
protected:
    // The counts the server answers for this user, to compare with the captions.
    std::array<QString, 5> serverCounts(const std::string& user, std::int32_t account)
    {
        // Reads the first row of the server's answer for the account. Columns 0 to 3 are read as
        // integers. Column 4 is a number cut to a whole value, so a balance of 12.7 becomes "12".
        Session s = as(user);
        LocalTable& row = s->BalonGetir(forAccount(account));
        std::array<QString, 5> out;
        // out[c] follows the caption order used below: sepet, yeniler, kampanyalı and duyuru, with
        // bakiye last at out[4].
        for (std::size_t c = 0; c < 4; ++c)
            out[c] = QString::number(row.integer(0, c));
        out[4] = QString::number(static_cast<long long>(row.number(0, 4)));
        return out;
    }
};

TEST_F(MainWindowTest, StartUpLoadsFillTheBannerTheTabCountsAndTheScrollingText)
{
    // Seeds one scrolling text and one active banner before the window opens, so each start-up
    // load has something to fill.
    write([](server::sqlite::Database& db) {
        server::sqlite::Statement text(db, "INSERT INTO kayan_yazi (metin, sira, baslangic) VALUES (?, 1, '2020-01-01')");
        // The spaces and markup are kept; the list below must hold the text exactly as stored.
        text.bind(1, " <b>Kampanya</b> başladı ").run();
        const std::array<std::string_view, 2> lines{"ZELVAN", "B2B"};
        server::sqlite::Statement gif(db, "INSERT INTO banner (gif, aktif, yuklenme) VALUES (?, 1, '2026-01-01')");
        // The GIF is built from two text lines; the checks below only need it to have more than
        // one frame.
        gif.bindBlob(1, server::demo::bannerGif(lines)).run();
    });
    std::unique_ptr<TForm1> form = open("BAYI");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ZELVAN B2B Programı"));
    EXPECT_EQ(form->B2BFirmaBilgi1->KullaniciAdi(), QStringLiteral("BAYI"));
    EXPECT_FALSE(form->B2BFirmaBilgi1->FirmaAdi().isEmpty());
    EXPECT_EQ(form->kayanyazi->items(), QStringList{QStringLiteral(" <b>Kampanya</b> başladı ")});
    ASSERT_NE(form->RxGIFAnimator1->movie(), nullptr);
    EXPECT_GT(form->RxGIFAnimator1->movie()->frameCount(), 1);

    // Uses the account the window ended up with, so the counts belong to the same customer as the
    // captions.
    const std::array<QString, 5> counts = serverCounts("BAYI", form->sbilgi.CARINO());
    // Each counted caption is the count, then "=", then the tab name; the stock list tab carries
    // no count.
    EXPECT_EQ(form->caption(form->ssepet), counts[0] + QStringLiteral("=Sepet"));
    EXPECT_EQ(form->caption(form->syeniler), counts[1] + QStringLiteral("=Yeni Stoklar"));
    EXPECT_EQ(form->caption(form->skampanyali), counts[2] + QStringLiteral("=Kampanyalı"));
    EXPECT_EQ(form->caption(form->sTabSheetduyuru), counts[3] + QStringLiteral("=Duyurular"));
    EXPECT_EQ(form->caption(form->sTabbakiyeler), counts[4] + QStringLiteral("=Bakiyeler"));
    EXPECT_EQ(form->caption(form->sstoklistesi), QStringLiteral("Stok Listesi"));
}

TEST_F(MainWindowTest, ABlankScrollingTextLeavesTheLineEmpty)
{
    write([](server::sqlite::Database& db) {
        // A text made only of spaces.
        server::sqlite::Statement(db, "INSERT INTO kayan_yazi (metin, sira, baslangic) VALUES ('   ', 1, '2020-01-01')").run();
    });
    std::unique_ptr<TForm1> form = open("BAYI");
    // The blank text is dropped rather than shown, yet the line still scrolls.
    EXPECT_TRUE(form->kayanyazi->items().isEmpty());
    EXPECT_TRUE(form->kayanyazi->scrolling());
}

TEST_F(MainWindowTest, WithTheServerGoneEachStartUpLoadGivesUpOnItsOwn)
{
    // Logs in while the server is up and stops it afterwards, so only the window's start-up loads
    // meet the missing server.
    std::unique_ptr<ClientSession> session = loggedIn("BAYI");
    stopServer();
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(std::move(session));
    form->show();
    ASSERT_TRUE(waitUntil([&] { return !form->startupLoadsRunning(); }));
    const std::vector<QString> texts = messages.texts();
    // Four identical connection messages are expected. The basket caption then has no count, and
    // the user name still comes from the login.
    EXPECT_EQ(texts, std::vector<QString>(4, QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!")));
    EXPECT_EQ(form->caption(form->ssepet), QStringLiteral("Sepet"));
    EXPECT_EQ(form->B2BFirmaBilgi1->KullaniciAdi(), QStringLiteral("BAYI"));
    EXPECT_TRUE(form->isVisible());
}

// What each user type sees of the shell.
struct TypeCase {
    // Login name; the fixture's login types it and the name plus "123" as the password.
    const char* user;
    // Whether the customer button is visible for this user type.
    bool customerButton;
    // Whether the campaign tab is visible in the page control.
    bool campaignTab;
};

class UserTypeTest : public MainWindowTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(UserTypeTest, AdaptsTheWindow)
{
    const TypeCase& c = GetParam();
    std::unique_ptr<TForm1> form = open(c.user);
    EXPECT_EQ(form->musteritus->isVisible(), c.customerButton);
    EXPECT_EQ(form->sPageControl1->isTabVisible(form->sPageControl1->indexOf(form->skampanyali)), c.campaignTab);
}

// The test name suffix is the user name, e.g. UserTypeTest.AdaptsTheWindow/Types.KAMPANYASIZ.
INSTANTIATE_TEST_SUITE_P(Types, UserTypeTest,
                         ::testing::Values(TypeCase{"BAYI", false, true}, TypeCase{"TEMSILCI", true, true},
                                           TypeCase{"MUDUR", true, true}, TypeCase{"PERSONEL", false, true},
                                           TypeCase{"KAMPANYASIZ", false, false}),
                         [](const auto& param) { return std::string(param.param.user); });

TEST_F(MainWindowTest, AnsweringNoOrClosingTheQuestionKeepsTheWindowOpen)
{
    std::unique_ptr<TForm1> form = open("BAYI");
    // Answers are queued in order. No goes to the question G1Click raises, and Cancel goes to the
    // one close raises. Both must leave the window open.
    messages.answer(mrNo);
    messages.answer(mrCancel); // the question's close box
    form->G1Click();
    form->close();
    EXPECT_TRUE(form->isVisible());
    const auto shown = messages.messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"));
    EXPECT_EQ(shown[0].kind, mtConfirmation);
    EXPECT_EQ(shown[0].buttons, mbYesNo);
}

using MainWindowDeathTest = MainWindowTest;

// Runs in a child process, and only exit code 0 passes. Reaching exit(3) after the 30-second wait
// means the confirmed close did not end the process. The message count printed first helps tell
// why.
TEST_F(MainWindowDeathTest, ConfirmingTheCloseSignsOffAndEndsTheProcessEvenWithTheServerGone)
{
    EXPECT_EXIT(
        {
            std::unique_ptr<TForm1> form = open("BAYI");
            stopServer();
            messages.clear();
            messages.answer(mrYes);
            form->close();
            waitUntil([] { return false; }, 30000);
            std::fprintf(stderr, "messages: %zu\n", messages.messages().size());
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

// A timer closes whatever modal window is active 100 ms later, which is the login. The process
// must end inside runLoginWindow; building the form or reaching exit(3) fails the test.
TEST_F(MainWindowDeathTest, CancellingTheLoginEndsTheProcessBeforeTheWindowShows)
{
    EXPECT_EXIT(
        {
            std::unique_ptr<ClientSession> session = newSession();
            QTimer::singleShot(100, [] { QApplication::activeModalWidget()->close(); });
            runLoginWindow(*session);
            TForm1 form(std::move(session));
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace zelvan::testing
