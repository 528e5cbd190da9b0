// The remembered password through the real system keychain: the settings code with its default
// password store, against gnome-keyring's Secret Service on a session bus of the test's own
// (tests/app/keychain-session starts both and says so in ZELVAN_TEST_KEYCHAIN).
#include "app/LoginSettings.h"
#include "app/PasswordStore.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zelvan::testing {
namespace {

class Keychain : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qgetenv("ZELVAN_TEST_KEYCHAIN") != "running")
            GTEST_SKIP() << "no keychain was started for this run: tests/app/keychain-session starts one with "
                            "dbus-run-session and gnome-keyring-daemon (scripts/deps installs both)";
        ASSERT_TRUE(home_.isValid());
        previousConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
        ASSERT_TRUE(AyarDosyasi().startsWith(home_.path()));
        // The store the program itself uses.
        setPasswordStore(nullptr);
        itemsBefore_ = storedItems();
        ASSERT_GE(itemsBefore_, 0) << "the Secret Service does not list its default collection";
    }

    void TearDown() override
    {
        if (IsSkipped())
            return;
        for (const QString& name : users)
            keychain.remove(name);
        EXPECT_EQ(storedItems(), itemsBefore_);
        qputenv("XDG_CONFIG_HOME", previousConfig_);
    }

    // Items in the Secret Service's default collection, asked over the bus without the keychain library;
    // -1 when the service does not answer.
    static int storedItems()
    {
        QDBusMessage get = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets/aliases/default"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Items");
        const QDBusMessage reply = QDBusConnection::sessionBus().call(get);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
            return -1;
        const QDBusArgument items = reply.arguments()[0].value<QDBusVariant>().variant().value<QDBusArgument>();
        return static_cast<int>(qdbus_cast<QList<QDBusObjectPath>>(items).size());
    }

    int newItems() const { return storedItems() - itemsBefore_; }

    QByteArray fileBytes() const
    {
        QFile file(AyarDosyasi());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A second handle on the program's keychain entries, as the next start of the program has.
    KeychainPasswordStore keychain;
    const QString user = QStringLiteral("ŞİŞLİ");
    const QString other = QStringLiteral("PERSONEL");
    const QStringList users{user, other};

private:
    QTemporaryDir home_;
    QByteArray previousConfig_;
    int itemsBefore_ = 0;
};

TEST_F(Keychain, ARememberedPasswordIsKeptThereReadBackReplacedAndForgotten)
{
    const QString password = QStringLiteral("GİZLİ-123 ğüşıöç");
    AyarYaz(user, password, true);
    EXPECT_EQ(newItems(), 1);
    EXPECT_EQ(keychain.read(user), password);
    EXPECT_FALSE(fileBytes().contains(password.toUtf8()));
    EXPECT_TRUE(fileBytes().contains("isim=ŞİŞLİ"));

    const LoginSettings read = AyarOku();
    EXPECT_TRUE(read.hatirla);
    EXPECT_EQ(read.isim, user);
    EXPECT_EQ(read.sifre, password);

    // A new password replaces the entry; it does not add one.
    AyarYaz(user, QStringLiteral("YENİ"), true);
    EXPECT_EQ(newItems(), 1);
    EXPECT_EQ(AyarOku().sifre, QStringLiteral("YENİ"));

    // Clearing "Beni hatırla" takes the password out of the keychain.
    AyarYaz(user, QStringLiteral("YENİ"), false);
    EXPECT_EQ(newItems(), 0);
    EXPECT_EQ(keychain.read(user), std::nullopt);
    EXPECT_TRUE(AyarOku().sifre.isEmpty());
}

TEST_F(Keychain, AnotherUserTakesThePreviousUsersPasswordOut)
{
    AyarYaz(user, QStringLiteral("BİRİNCİ"), true);
    AyarYaz(other, QStringLiteral("PERSONEL123"), true);
    EXPECT_EQ(newItems(), 1);
    EXPECT_EQ(keychain.read(user), std::nullopt);
    EXPECT_EQ(keychain.read(other), QStringLiteral("PERSONEL123"));
    EXPECT_EQ(AyarOku().sifre, QStringLiteral("PERSONEL123"));
}

} // namespace
} // namespace zelvan::testing
