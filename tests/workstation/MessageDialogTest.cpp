/*
 * Drives the message dialogs through real modal windows. withModal queues a zero-delay timer
 * before opening, so its callback runs inside the dialog's own event loop and acts on the active
 * modal widget. The tests check title, captions, focus, Tab order and the result that Enter,
 * Escape, clicks and closing give for each button set. Other tests call from a worker thread,
 * answer through MessageRecorder without a window, and make the connection check report its
 * failure through the hook with no real pauses.
 */
#include "workstation/MessageDialog.h"

#include "remote/Clock.h"
#include "remote/Connection.h"
#include "remote/ConnectionCheck.h"
#include "tests/server/ClosedPort.h"
#include "tests/client/MessageRecorder.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace zelvan {
namespace {

using Act = std::function<void(QDialog&)>;

// Runs `act` on the modal window that `open` brings up, once that window is active. `act` must close it.
template <class Open>
auto withModal(const Act& act, Open open)
{
    // acted is read after open() returns, so a timer that never fired inside the modal loop shows
    // up as a failure.
    bool acted = false;
    // The timer is queued before open() so that it fires from the dialog's nested event loop;
    // queued afterwards, it would only run once the dialog had already closed.
    QTimer::singleShot(0, qApp, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        act(*dialog);
        acted = true;
        // If act left the dialog open, done(-1) ends the modal loop so that open() returns and the
        // test fails instead of hanging.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog->done(-1);
        }
    });
    auto result = open();
    EXPECT_TRUE(acted);
    return result;
}

int showAndAct(const Act& act, int kind, MessageButtons buttons, MessageButton first = mbOK,
               const QString& text = QStringLiteral("Mesaj"))
{
    return withModal(act, [&] { return MesajGoster(text, kind, buttons, first); });
}

void press(int key)
{
    // Keys are sent to the focused widget, so Tab and Return act on the focused button as a user's
    // keys would.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, static_cast<Qt::Key>(key));
}

QStringList captions(const QDialog& dialog)
{
    QStringList out;
    // The expected caption lists are compared against the order in which findChildren returns the
    // buttons.
    for (const QPushButton* b : dialog.findChildren<QPushButton*>())
        out << b->text();
    return out;
}

QString focusedCaption()
{
    const auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    return button != nullptr ? button->text() : QString();
}

void clickButton(QDialog& dialog, const QString& caption)
{
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == caption) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    // This is reached only when no caption matches. The dialog then stays open, and withModal
    // closes it and reports it.
    ADD_FAILURE() << "no button " << caption.toStdString();
}

// Each Answer is one way of answering a dialog together with the result code that way must give.
struct Answer {
    const char* name;
    Act act;
    int result;
};

const Act enter = [](QDialog&) { press(Qt::Key_Return); };
const Act escape = [](QDialog&) { press(Qt::Key_Escape); };
const Act closeWindow = [](QDialog& d) { d.close(); };

TEST(MessageDialogTest, ErrorWithOk)
{
    // Closing the window gives mrCancel even though this dialog has no Cancel button; Enter,
    // Escape and a click on the single button all give mrOk.
    const std::vector<Answer> answers = {{"Enter", enter, mrOk},
                                         {"Escape", escape, mrOk},
                                         {"Click", [](QDialog& d) { clickButton(d, QStringLiteral("Tamam")); }, mrOk},
                                         {"Close", closeWindow, mrCancel}};
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.name);
        const int result = showAndAct(
            [&](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Hata"));
                EXPECT_EQ(captions(d), QStringList{QStringLiteral("Tamam")});
                const auto* message = d.findChild<QLabel*>(QStringLiteral("message"));
                ASSERT_NE(message, nullptr);
                EXPECT_EQ(message->text(), QStringLiteral("Bağlantı yok"));
                EXPECT_EQ(message->font().pointSize(), 15);
                a.act(d);
            },
            mtError, mbOKOnly, mbOK, QStringLiteral("Bağlantı yok"));
        EXPECT_EQ(result, a.result);
    }
}

TEST(MessageDialogTest, ConfirmationWithYesAndNo)
{
    // With mbYes as the default, Enter gives mrYes. Escape gives mrNo because the set has no
    // Cancel button.
    const std::vector<Answer> answers = {{"Enter", enter, mrYes},
                                         {"Escape", escape, mrNo},
                                         {"Close", closeWindow, mrCancel},
                                         {"ClickNo", [](QDialog& d) { clickButton(d, QStringLiteral("Hayır")); }, mrNo}};
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.name);
        const int result = showAndAct(
            [&](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Soru"));
                EXPECT_EQ(captions(d), (QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır")}));
                EXPECT_EQ(focusedCaption(), QStringLiteral("Evet"));
                a.act(d);
            },
            mtConfirmation, mbYesNo, mbYes);
        EXPECT_EQ(result, a.result);
    }
}

TEST(MessageDialogTest, TitleAndIconByKind)
{
    const QString titles[] = {QStringLiteral("Uyarı"), QStringLiteral("Hata"), QStringLiteral("Bilgi"),
                              QStringLiteral("Soru")};
    // titles is indexed by the kind itself, so the loop relies on mtWarning being 0 and on the
    // four kinds being consecutive in the order of titles.
    for (int kind = mtWarning; kind <= mtConfirmation; ++kind) {
        SCOPED_TRACE(kind);
        showAndAct(
            [&](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), titles[kind]);
                bool icon = false;
                for (const QLabel* l : d.findChildren<QLabel*>())
                    icon = icon || !l->pixmap().isNull();
                EXPECT_TRUE(icon);
                d.close();
            },
            kind, mbOKOnly);
    }
}

TEST(MessageDialogTest, FirstButtonLeadsTheTabOrderAndFocusStaysOnTheDefault)
{
    // Yes, No and Cancel with No first: Tab order No, Yes, Cancel; the focus opens on Yes.
    const int result = showAndAct(
        [](QDialog&) {
            EXPECT_EQ(focusedCaption(), QStringLiteral("Evet"));
            press(Qt::Key_Tab);
            EXPECT_EQ(focusedCaption(), QStringLiteral("Vazgeç"));
            press(Qt::Key_Tab);
            EXPECT_EQ(focusedCaption(), QStringLiteral("Hayır"));
            press(Qt::Key_Return); // presses the focused button
        },
        mtConfirmation, buttonSet({mbYes, mbNo, mbCancel}), mbNo);
    EXPECT_EQ(result, mrNo);

    // With only Yes and No and mbNo passed first, focus still opens on the default; Tab moves to
    // No, and Escape gives mrNo.
    EXPECT_EQ(showAndAct(
                  [](QDialog&) {
                      EXPECT_EQ(focusedCaption(), QStringLiteral("Evet"));
                      press(Qt::Key_Tab);
                      EXPECT_EQ(focusedCaption(), QStringLiteral("Hayır"));
                      press(Qt::Key_Escape);
                  },
                  mtConfirmation, mbYesNo, mbNo),
              mrNo);
}

TEST(MessageDialogTest, EveryButtonHasItsCaptionAndResult)
{
    const MessageButtons all = buttonSet(
        {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbNoToAll, mbYesToAll, mbHelp});
    const QStringList expected = {QStringLiteral("Evet"),   QStringLiteral("Hayır"),        QStringLiteral("Tamam"),
                                  QStringLiteral("Vazgeç"), QStringLiteral("İptal"),        QStringLiteral("Tekrar"),
                                  QStringLiteral("Atla"),   QStringLiteral("Tümüne Hayır"), QStringLiteral("Tümüne Evet"),
                                  QStringLiteral("Yardım")};
    // results has nine entries against ten captions. mbHelp has no result, so the loop never
    // closes with it; it clicks it first only to show that the dialog stays open.
    const int results[] = {mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrNoToAll, mrYesToAll};
    for (int i = 0; i < static_cast<int>(std::size(results)); ++i) {
        SCOPED_TRACE(expected[i].toStdString());
        EXPECT_EQ(showAndAct(
                      [&](QDialog& d) {
                          EXPECT_EQ(captions(d), expected);
                          // No first button is passed here, so the default argument mbOK applies
                          // and the OK button holds the focus.
                          EXPECT_EQ(focusedCaption(), QStringLiteral("Tamam"));
                          clickButton(d, QStringLiteral("Yardım"));
                          EXPECT_TRUE(d.isVisible()) << "help does not close the dialog";
                          clickButton(d, expected[i]);
                      },
                      mtInformation, all),
                  results[i]);
    }
    EXPECT_EQ(showAndAct(escape, mtInformation, all), mrCancel) << "Escape presses Cancel before No and OK";
}

TEST(MessageDialogTest, RetryIsTheDefaultWithoutOkOrYesAndEscapeNeedsAnEscapeButton)
{
    // Retry takes the focus even though mbAbort is passed as the first button.
    EXPECT_EQ(showAndAct(
                  [](QDialog& d) {
                      EXPECT_EQ(focusedCaption(), QStringLiteral("Tekrar"));
                      press(Qt::Key_Escape);
                      EXPECT_TRUE(d.isVisible()) << "no Cancel, No or OK: Escape does nothing";
                      press(Qt::Key_Return);
                  },
                  mtError, buttonSet({mbAbort, mbRetry, mbIgnore}), mbAbort),
              mrRetry);
}

TEST(MessageDialogTest, CentredOnTheScreen)
{
    showAndAct(
        [](QDialog& d) {
            const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
            EXPECT_LE((d.frameGeometry().center() - centre).manhattanLength(), 1);
            d.close();
        },
        mtInformation, mbOKOnly);
}

TEST(MessageDialogTest, WorkerWaitsForTheDialogOnTheUserInterfaceThread)
{
    // Answers the dialog once it is up; the worker's call arrives on this thread while it waits below.
    QTimer answerer;
    bool onUiThread = false;
    // The worker opens the dialog at an unknown moment, so this polls every 10 ms and answers only
    // once the modal dialog is the active window.
    QObject::connect(&answerer, &QTimer::timeout, qApp, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d != nullptr && d->isActiveWindow()) {
            onUiThread = d->thread() == qApp->thread();
            press(Qt::Key_Escape);
        }
    });
    answerer.start(10);
    // -1 marks "no answer yet". The value is atomic because the worker writes it while this thread
    // polls it.
    std::atomic<int> result = -1;
    std::thread worker([&] { result = MesajGoster(QStringLiteral("İşçi"), mtConfirmation, mbYesNo, mbYes); });
    // qWaitFor keeps processing events on this thread, which lets the worker's call bring up the
    // dialog here. Joining first would block the loop the dialog needs.
    const bool answered = QTest::qWaitFor([&] { return result != -1; }, 30000);
    worker.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(result, mrNo);
    EXPECT_TRUE(onUiThread);
}

TEST(MessageDialogTest, StandardWarningIsThePlatformBox)
{
    // The standard box is expected to take the application's display name as its title rather than
    // a title chosen by kind.
    const QString title = QGuiApplication::applicationDisplayName();
    withModal(
        [&](QDialog& d) {
            auto* box = qobject_cast<QMessageBox*>(&d);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), title);
            EXPECT_EQ(box->text(), QStringLiteral("Kullanıcı adı boş"));
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            EXPECT_EQ(box->buttons().size(), 1);
            press(Qt::Key_Return);
        },
        [] {
            StandartUyari(QStringLiteral("Kullanıcı adı boş"));
            // StandartUyari returns nothing, so the lambda returns a value for withModal to hand
            // back.
            return 0;
        });
}

TEST(MessageDialogTest, ResponderAnswersFromAnyThread)
{
    // While recorder lives, every call, including the one from the worker thread, is expected to
    // be recorded rather than shown; three are checked below.
    testing::MessageRecorder recorder;
    recorder.answer(mrNo);
    EXPECT_EQ(MesajGoster(QStringLiteral("Silinsin mi?"), mtConfirmation, mbYesNo, mbNo), mrNo);
    std::thread worker([] { StandartUyari(QStringLiteral("Şifre boş")); });
    worker.join();
    EXPECT_EQ(MesajGoster(QStringLiteral("Tamam"), mtInformation, mbOKOnly, mbOK), mrOk);

    const std::vector<ShownMessage> shown = recorder.messages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Silinsin mi?"));
    EXPECT_EQ(shown[0].kind, mtConfirmation);
    EXPECT_EQ(shown[0].buttons, mbYesNo);
    EXPECT_EQ(shown[0].first, mbNo);
    EXPECT_FALSE(shown[0].standardBox);
    EXPECT_EQ(shown[1].text, QStringLiteral("Şifre boş"));
    EXPECT_EQ(shown[1].kind, mtWarning);
    EXPECT_EQ(shown[1].buttons, mbOKOnly);
    EXPECT_TRUE(shown[1].standardBox);
}

// Pauses of the connection check pass at once.
class NoWaiting : public Clock {
public:
    // The constructor installs this object as the clock and keeps the one it replaced, and the
    // destructor puts that one back, so instances must end in reverse order.
    NoWaiting() : previous_(setClock(this)) {}
    ~NoWaiting() override { setClock(previous_); }
    NoWaiting(const NoWaiting&) = delete;
    NoWaiting& operator=(const NoWaiting&) = delete;
    void sleepFor(std::chrono::milliseconds) override {}

private:
    Clock* previous_;
};

TEST(MessageDialogTest, FailedConnectionCheckShowsTheError)
{
    testing::MessageRecorder recorder;
    const NoWaiting clock;
    // The hook is cleared at the end of the test, so later tests do not report through it.
    installConnectionMessageHook();
    Connection connection;
    connection.setParam("HostName", "127.0.0.1");
    // closedPort supplies a port with nothing listening, so the check fails without needing a
    // remote host.
    connection.setParam("Port", std::to_string(testing::closedPort()));
    EXPECT_FALSE(BaglantiKontrol(connection, 1));
    setConnectionMessageHook(nullptr);

    const std::vector<ShownMessage> shown = recorder.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
    EXPECT_EQ(shown[0].kind, mtError);
    EXPECT_EQ(shown[0].buttons, mbOKOnly);
}

} // namespace
} // namespace zelvan
