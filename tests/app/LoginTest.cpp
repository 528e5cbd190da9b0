// The login window against the real server and web stub, through every way it can end.
#include "app/AddressLookup.h"
#include "app/LoginSettings.h"
#include "app/Tgirisform.h"
#include "tests/client/ClientFixture.h"
#include "tests/client/DeskAnswer.h"
#include "workstation/ClientSettings.h"
#include "workstation/Folders.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace zelvan::testing {
namespace {

const QString AddressFailed = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyiniz !");
const QString ServerFailed = QStringLiteral("Bağlantı Kurulamadı !");
const QString WrongLogin = QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !");

class LoginTest : public ClientFixture {
protected:
    // Types name and password as a user does and presses Enter in the password field.
    void typeAndEnter(const QString& name, const QString& password)
    {
        login->adi->clear();
        login->sifre->clear();
        QTest::keyClicks(login->adi, name);
        QTest::keyClicks(login->sifre, password);
        QTest::keyClick(login->sifre, Qt::Key_Return);
    }
    // Waits until the attempt has ended: refused (button enabled again) or accepted.
    bool attemptEnded()
    {
        return waitUntil([&] { return login->Button1->isEnabled() || login->result() == QDialog::Accepted; });
    }
    std::string settingsFile() const
    {
        std::ifstream in(AyarDosyasi().toStdString());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void open()
    {
        login = std::make_unique<Tgirisform>(nullptr, connection, identity);
        login->show();
    }

    Connection connection;
    TSonucBilgisi identity;
    std::unique_ptr<Tgirisform> login;

    void SetUp() override
    {
        ClientFixture::SetUp();
        connection.setParam("Port", std::to_string(port));
    }
    void TearDown() override
    {
        login.reset();
        ClientFixture::TearDown();
    }
};

TEST_F(LoginTest, EnterInAnEmptyFieldWarnsWithTheStandardBoxAndKeepsTheFields)
{
    open();
    QTest::keyClick(login->adi, Qt::Key_Return);
    QTest::keyClicks(login->adi, QStringLiteral("bayi"));
    QTest::keyClick(login->adi, Qt::Key_Return);
    EXPECT_EQ(login->focusWidget(), login->sifre) << "Enter in a filled name field moves on to the password";
    login->sifre->setText(QStringLiteral("   "));
    QTest::keyClick(login->sifre, Qt::Key_Return);

    const auto shown = messages.messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Lütfen kullanıcı adını giriniz !"));
    EXPECT_EQ(shown[1].text, QStringLiteral("Lütfen kullanıcı şifresini giriniz !"));
    EXPECT_TRUE(shown[0].standardBox && shown[1].standardBox);
    EXPECT_EQ(login->adi->text(), QStringLiteral("BAYI")); // typed in lower case, kept in upper case
    EXPECT_TRUE(login->Button1->isEnabled());
    EXPECT_EQ(login->Button1->text(), QStringLiteral("Giriş"));
}

TEST_F(LoginTest, ADealerWithTheRightNameAndPasswordIsLetIn)
{
    open();
    typeAndEnter(QStringLiteral("bayi"), QStringLiteral("bayi123"));
    ASSERT_TRUE(attemptEnded());
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(identity.ADI(), "BAYI");
    EXPECT_EQ(identity.AKTIF(), 1);
    EXPECT_EQ(identity.Disip(), "127.0.0.1");
    EXPECT_EQ(identity.BILGISAYARID(), "PC-BAYI");
    EXPECT_EQ(identity.SIFRE(), "") << "the password does not travel with the identity record";
    EXPECT_TRUE(login->windowFlags().testFlag(Qt::Window) && !login->windowFlags().testFlag(Qt::Tool))
        << "an ordinary top-level window with a task-bar entry";
    EXPECT_EQ(connection.param("HostName"), "127.0.0.1"); // public addresses equal: the fallback
    EXPECT_FALSE(connection.sessionToken().empty());
    EXPECT_EQ(login->Button1->text(), QStringLiteral("Giriş!"));

    // Remembered: the name in the file, the password only in the keychain.
    const std::string file = settingsFile();
    EXPECT_NE(file.find("[kullanici]"), std::string::npos);
    EXPECT_NE(file.find("isim=BAYI"), std::string::npos);
    EXPECT_NE(file.find("hatırla=1"), std::string::npos);
    EXPECT_EQ(file.find("BAYI123"), std::string::npos);
    EXPECT_EQ(keychain.read(QStringLiteral("BAYI")), QStringLiteral("BAYI123"));

    // The session works for the next calls on the component the login filled.
    TServerMethods1Client proxy(connection);
    connection.Open();
    EXPECT_EQ(proxy.SepetVer(identity.CARINO()).columnCount() > 0, true);
}

TEST_F(LoginTest, ADottedCapitalIInTheNameIsTheNamesI)
{
    open();
    login->adi->clear();
    login->sifre->clear();
    QTest::keyClicks(login->adi, QStringLiteral("BAY"));
    // Caps Lock on a Turkish keyboard: the key of i types İ (a key no ASCII mapping knows).
    QTest::sendKeyEvent(QTest::Click, login->adi, Qt::Key_unknown, QString(QChar(0x0130)), Qt::NoModifier);
    QTest::keyClicks(login->sifre, QStringLiteral("bayi123"));
    QTest::keyClick(login->sifre, Qt::Key_Return);
    ASSERT_TRUE(attemptEnded());
    EXPECT_EQ(login->adi->text(), QStringLiteral("BAYI"));
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_EQ(identity.ADI(), "BAYI");
}

TEST_F(LoginTest, TheNextStartShowsTheRememberedNameAndPassword)
{
    AyarYaz(QStringLiteral("BAYI"), QStringLiteral("BAYI123"), true);
    open();
    EXPECT_EQ(login->adi->text(), QStringLiteral("BAYI"));
    EXPECT_EQ(login->sifre->text(), QStringLiteral("BAYI123"));
    login.reset();
    AyarYaz(QStringLiteral("BAYI"), QStringLiteral("BAYI123"), false);
    open();
    EXPECT_FALSE(login->benihatirla->isChecked());
    EXPECT_TRUE(login->adi->text().isEmpty());
    EXPECT_TRUE(login->sifre->text().isEmpty());
}

// Each refusal: its message and kind, the window idle again, and whether the settings were written.
struct Refusal {
    const char* name;
    const char* user;
    const char* password;
    const char* workstation;
    enum { Nothing, StopWebStub, StopServer } arrange;
    QString message;
    int kind;
    bool settingsWritten;
};

class LoginRefusalTest : public LoginTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(LoginRefusalTest, RefusesWithItsMessage)
{
    const Refusal& r = GetParam();
    setComputerId(r.workstation);
    if (r.arrange == Refusal::StopWebStub)
        stopWebStub();
    if (r.arrange == Refusal::StopServer)
        stopServer();
    open();
    typeAndEnter(QString::fromUtf8(r.user), QString::fromUtf8(r.password));
    ASSERT_TRUE(attemptEnded());
    EXPECT_NE(login->result(), QDialog::Accepted);
    const auto shown = messages.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, r.message);
    EXPECT_EQ(shown[0].kind, r.kind);
    EXPECT_EQ(shown[0].buttons, mbOKOnly);
    EXPECT_TRUE(login->Button1->isEnabled());
    EXPECT_EQ(std::filesystem::exists(AyarDosyasi().toStdString()), r.settingsWritten);
}

INSTANTIATE_TEST_SUITE_P(
    FailureTable, LoginRefusalTest,
    ::testing::Values(
        Refusal{"LookupServiceDown", "BAYI", "BAYI123", "pc-bayi", Refusal::StopWebStub, AddressFailed, mtError, false},
        Refusal{"ServerDown", "BAYI", "BAYI123", "pc-bayi", Refusal::StopServer, ServerFailed, mtError, false},
        Refusal{"WrongPassword", "BAYI", "YANLIS", "pc-bayi", Refusal::Nothing, WrongLogin, mtWarning, false},
        Refusal{"InactiveUser", "PASIF", "PASIF123", "pc-pasif", Refusal::Nothing, WrongLogin, mtWarning, true}),
    [](const ::testing::TestParamInfo<Refusal>& param) { return std::string(param.param.name); });

TEST_F(LoginTest, ASecondAttemptKeepsTheServerAddressOnceFetched)
{
    stopServer();
    open();
    typeAndEnter(QStringLiteral("BAYI"), QStringLiteral("BAYI123"));
    ASSERT_TRUE(attemptEnded());
    EXPECT_EQ(SunucuAdresi(), "127.0.0.1");
    setSunucuAdresi("127.0.0.2"); // a second fetch would answer 127.0.0.1 again
    typeAndEnter(QStringLiteral("BAYI"), QStringLiteral("BAYI123"));
    ASSERT_TRUE(attemptEnded());
    EXPECT_EQ(SunucuAdresi(), "127.0.0.2");
    EXPECT_EQ(connection.param("HostName"), "127.0.0.2");
    EXPECT_EQ(messages.texts(), (std::vector<QString>{ServerFailed, ServerFailed}));
}

// Which server the login talks to. The look-up service answers the workstation's public address (here
// 127.0.0.1, the address the client calls from) and the server's address; when the two are the same the
// workstation is inside the server's own network and the login takes the build's fallback server
// instead, whether the looked-up address answers or not. The server listens on 127.0.0.2 only, so a
// login gets in only through the address the rule chose; nothing listens on 127.0.0.3.
struct ServerChoice {
    const char* name;
    const char* lookedUp; // what /zelvan.txt answers
    const char* fallback; // the build's fallback server
    const char* chosen;   // the server the login calls
    bool in;
    const char* tls = "False"; // loopback addresses only go without TLS
};
void PrintTo(const ServerChoice& c, std::ostream* out)
{
    *out << c.name;
}

class LoginServerChoiceTest : public LoginTest, public ::testing::WithParamInterface<ServerChoice> {
protected:
    void configure(server::ServerOptions& options) override { options.address = "127.0.0.2"; }
    void configureWebStub(server::WebStubOptions& options) override { options.serverAddress = GetParam().lookedUp; }
};

TEST_P(LoginServerChoiceTest, TakesTheFallbackOnlyForTheWorkstationsOwnPublicAddress)
{
    const ServerChoice& c = GetParam();
    clientSettings().fallbackServer = c.fallback;
    open();
    typeAndEnter(QStringLiteral("BAYI"), QStringLiteral("BAYI123"));
    ASSERT_TRUE(attemptEnded());
    EXPECT_EQ(SunucuAdresi(), c.lookedUp);
    EXPECT_EQ(connection.param("HostName"), c.chosen);
    EXPECT_EQ(connection.param("TLS"), c.tls);
    EXPECT_EQ(login->result() == QDialog::Accepted, c.in);
    if (c.in) {
        EXPECT_TRUE(messages.messages().empty());
        EXPECT_EQ(identity.Disip(), "127.0.0.1");
        TServerMethods1Client proxy(connection);
        connection.Open();
        EXPECT_EQ(proxy.SepetVer(identity.CARINO()).columnCount() > 0, true) << "the session works on that server";
    } else {
        EXPECT_EQ(messages.texts(), std::vector<QString>{ServerFailed});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, LoginServerChoiceTest,
    ::testing::Values(ServerChoice{"ServerAtThePublicAddressMeansTheFallback", "127.0.0.1", "127.0.0.2", "127.0.0.2", true},
                      ServerChoice{"AnotherAddressIsCalledAsLookedUp", "127.0.0.2", "127.0.0.3", "127.0.0.2", true},
                      ServerChoice{"AnUnreachableServerIsNoReasonForTheFallback", "127.0.0.3", "127.0.0.2",
                                   "127.0.0.3", false},
                      // A name is another machine, however it begins: the password goes under TLS.
                      ServerChoice{"ANameThatBeginsLikeLoopbackIsAnotherMachine", "127.example.invalid", "127.0.0.2",
                                   "127.example.invalid", false, "True"}),
    [](const ::testing::TestParamInfo<ServerChoice>& param) { return std::string(param.param.name); });

TEST_F(LoginTest, SalesRepresentativesAreLetInForTheCustomerTheyChoose)
{
    for (const char* user : {"TEMSILCI", "MUDUR"}) {
        setComputerId("pc-" + QString::fromUtf8(user).toLower().toStdString());
        login.reset();
        const DeskAnswer desk(chooseAccount(ids.a2));
        open();
        typeAndEnter(QString::fromUtf8(user), QString::fromUtf8(user) + QStringLiteral("123"));
        ASSERT_TRUE(attemptEnded());
        EXPECT_EQ(desk.shown, 1) << user;
        EXPECT_EQ(login->result(), QDialog::Accepted) << user;
        EXPECT_TRUE(identity.MusteriTipi() == 1 || identity.MusteriTipi() == 2);
        EXPECT_EQ(identity.CARINO(), ids.a2) << user;
    }
    EXPECT_TRUE(messages.messages().empty());
}

// Closes the next modal window that opens, after it has had `ms` milliseconds to work.
void closeNextModal(int ms, std::function<void(QWidget*)> look = nullptr)
{
    QTimer::singleShot(ms, [look] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            closeNextModal(50, look);
            return;
        }
        if (look)
            look(modal);
        modal->close();
    });
}

TEST_F(LoginTest, AnotherPublishedVersionOpensTheUpdateWindowAndTheLoginGoesOn)
{
    publishVersion(16);
    QString title;
    closeNextModal(300, [&](QWidget* w) { title = w->windowTitle(); });
    open();
    typeAndEnter(QStringLiteral("BAYI"), QStringLiteral("BAYI123"));
    ASSERT_TRUE(attemptEnded());
    EXPECT_EQ(title, QStringLiteral("Dosya İndir"));
    EXPECT_EQ(identity.Version(), 16);
    EXPECT_EQ(login->result(), QDialog::Accepted);
}

using LoginDeathTest = LoginTest;

TEST_F(LoginDeathTest, AnUnknownWorkstationGetsTheRequestWindowAndThenTheProcessEnds)
{
    EXPECT_EXIT(
        {
            setComputerId("pc-unknown");
            closeNextModal(200, [](QWidget* w) { std::fprintf(stderr, "window: %s\n", qPrintable(w->windowTitle())); });
            open();
            typeAndEnter(QStringLiteral("BAYI"), QStringLiteral("BAYI123"));
            attemptEnded();
            std::exit(3); // only reached when the process was not ended
        },
        ::testing::ExitedWithCode(0), "window: B2B İstek Formu");
}

TEST_F(LoginDeathTest, VazgecEndsTheProcess)
{
    EXPECT_EXIT(
        {
            open();
            QTest::mouseClick(login->Button2, Qt::LeftButton);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace zelvan::testing
