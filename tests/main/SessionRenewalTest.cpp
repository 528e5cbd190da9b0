// A session the server ends while the main window is open: the user is told once, logs in again under
// the same name, and the window goes on with the same basket and customer. The server's idle time is
// set to one hour and its clock is moved past it.
#include "app/SessionRenewal.h"
#include "server/admin/Admin.h"
#include "tests/main/BasketFixture.h"
#include "tests/server/ManualClock.h"

#include <QKeyEvent>

namespace zelvan::testing {
namespace {

using namespace std::chrono_literals;

const QString SessionEndedText = QStringLiteral("Oturum süresi doldu, lütfen yeniden giriş yapın.");

// Logs in again in every login window that shows, as the user would: the name as the window offers
// it, the password typed. Keeps what the window offered.
class LoginAnswer {
public:
    explicit LoginAnswer(QString password)
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, password] {
            auto* login = qobject_cast<Tgirisform*>(QApplication::activeModalWidget());
            if (!login || login == answering_)
                return;
            answering_ = login;
            ++shown;
            offeredName = login->adi->text();
            nameFixed = login->adi->isReadOnly();
            login->sifre->setText(password);
            login->Button1Click();
        });
        timer_.start();
    }
    int shown = 0;
    QString offeredName;
    bool nameFixed = false;

private:
    QTimer timer_;
    Tgirisform* answering_ = nullptr;
};

class SessionRenewalTest : public BasketFixture {
protected:
    void prepare(server::sqlite::Database& db) override
    {
        BasketFixture::prepare(db);
        server::admin::setSetting(db, "oturum_bosta_saat", "1");
    }
    const server::Clock& serverClock() override { return clock_; }

    // Searches as the user does: the text typed into the search box, then Enter.
    static void search(TForm1& form, const QString& text)
    {
        form.araedit->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(form.araedit, &enter);
    }

    ManualClock clock_;
};

TEST_F(SessionRenewalTest, AnEndedSessionLeadsOnceThroughTheLoginAndTheWindowGoesOn)
{
    const std::vector<std::int32_t> lines = writeBasket(true, false);
    std::unique_ptr<TForm1> form = openBasket();
    const SessionRenewal renewal(form->session());
    const std::string oldToken = form->bagc.sessionToken();
    clock_.advance(1h + 1s);

    LoginAnswer login(QStringLiteral("BAYI123"));
    // Two calls meet the ended session: the search in the background, the basket on this thread.
    search(*form, QStringLiteral("FREN"));
    form->SepetGetir();
    ASSERT_TRUE(waitUntil([&] { return login.shown == 1 && form->bagc.sessionToken() != oldToken; }));
    ASSERT_TRUE(waitUntil([&] { return form->araedit->isEnabled(); }));

    // Told once, with the server's reason, never as a connection failure; one login, for the same name.
    EXPECT_EQ(messages.texts(), std::vector<QString>{SessionEndedText});
    EXPECT_EQ(login.offeredName, QStringLiteral("BAYI"));
    EXPECT_TRUE(login.nameFixed);
    EXPECT_TRUE(form->sbilgi.SIFRE().empty());

    // The window works again on the new session, and the basket is where it was.
    messages.clear();
    search(*form, QStringLiteral("FREN"));
    ASSERT_TRUE(waitUntil([&] { return form->araedit->isEnabled() && form->stok.rowCount() > 0; }));
    form->SepetGetir();
    EXPECT_EQ(form->sepet.rowCount(), lines.size());
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_EQ(login.shown, 1);
}

TEST_F(SessionRenewalTest, ARepresentativeGoesOnWithTheCustomerHeChose)
{
    std::unique_ptr<TForm1> form = open("TEMSILCI");
    const SessionRenewal renewal(form->session());
    form->sbilgi.setCARINO(static_cast<std::int32_t>(ids.a2));
    form->sbilgi.setcarikod("120.01.0002");
    form->sbilgi.setCariAdi("Demirtaş Otomotiv");
    clock_.advance(1h + 1s);

    LoginAnswer login(QStringLiteral("TEMSILCI123"));
    form->SepetGetir();
    ASSERT_TRUE(waitUntil([&] { return login.shown == 1 && !QApplication::activeModalWidget(); }));

    EXPECT_EQ(form->sbilgi.ADI(), "TEMSILCI");
    EXPECT_EQ(form->sbilgi.CARINO(), ids.a2);
    EXPECT_EQ(form->sbilgi.carikod(), "120.01.0002");
    EXPECT_EQ(form->sbilgi.CariAdi(), "Demirtaş Otomotiv");
    messages.clear();
    EXPECT_TRUE(form->basket.SepetGetir());
    EXPECT_TRUE(messages.texts().empty());
}

} // namespace
} // namespace zelvan::testing
