/*
 * Checks how the login settings are read and written: AyarOku and AyarYaz against a settings file
 * in a fresh temporary configuration folder, with passwords kept in an in-memory store installed
 * through setPasswordStore. The fixture must redirect XDG_CONFIG_HOME before asking AyarDosyasi
 * for the path, and TearDown puts back the previous store and environment value. Further tests
 * drive IniFile directly (parsing, lookup, escaping of line breaks, saving) and the real keychain
 * with no session bus reachable. Written files are compared byte for byte, which fixes CRLF line
 * endings, key order and that no password reaches the file.
 */
#include "app/IniFile.h"
#include "app/LoginSettings.h"
#include "app/PasswordStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zelvan::testing {
namespace {

// The settings file in a fresh configuration folder, the password store in memory.
class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid());
        // Saved so that TearDown can put the variable back after the test pointed it at the
        // temporary folder.
        previousConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
        // setPasswordStore returns the store it replaces; from here on AyarYaz and AyarOku read
        // and write passwords through `store`.
        previousStore_ = setPasswordStore(&store);
        // Taken only after the environment change, so the path already lies in the temporary home.
        path = AyarDosyasi();
        // Guards the user's real settings file: a test that could not redirect the folder stops
        // here instead of overwriting it.
        ASSERT_TRUE(path.startsWith(home_.path())) << path.toStdString();
    }

    void TearDown() override
    {
        setPasswordStore(previousStore_);
        qputenv("XDG_CONFIG_HOME", previousConfig_);
    }

    void writeFile(const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Raw bytes with no line-ending translation, so tests can feed LF-only, byte-order-marked
        // or binary content.
        file.write(bytes);
    }

    QByteArray fileBytes()
    {
        QFile file(path);
        // A missing or unreadable file reads as empty bytes instead of failing the test.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    MemoryPasswordStore store;
    QString path;

private:
    // Removed with its contents when the fixture is destroyed, taking the settings file along.
    QTemporaryDir home_;
    QByteArray previousConfig_;
    PasswordStore* previousStore_ = nullptr;
};

TEST_F(Settings, NoFileLeavesTheBoxTickedAndTheFieldsEmpty)
{
    const LoginSettings s = AyarOku();
    EXPECT_FALSE(s.fileExists);
    // With no file at all the remember box starts ticked.
    EXPECT_TRUE(s.hatirla);
    EXPECT_TRUE(s.isim.isEmpty());
    EXPECT_TRUE(s.sifre.isEmpty());
}

TEST_F(Settings, ClearedBoxLeavesTheFieldsEmptyAlthoughTheFileHoldsThem)
{
    store.write(QStringLiteral("BAYI"), QStringLiteral("BAYI123"));
    // Even though both the store and the file hold a name and a password, hatırla=0 makes reading
    // discard them; LF-only endings are accepted.
    writeFile("[kullanici]\nisim=BAYI\nsifre=ESKI\nhatırla=0\n");
    const LoginSettings s = AyarOku();
    EXPECT_TRUE(s.fileExists);
    EXPECT_FALSE(s.hatirla);
    EXPECT_TRUE(s.isim.isEmpty());
    EXPECT_TRUE(s.sifre.isEmpty());
}

TEST_F(Settings, WrittenSettingsAreReadBackWithThePasswordOnlyInTheStore)
{
    AyarYaz(QStringLiteral("ŞİŞLİ"), QStringLiteral("GİZLİ-123"), true);

    const QByteArray bytes = fileBytes();
    // Keys come out in the order isim, sifre, hatırla with CRLF endings; sifre is written but
    // always empty.
    EXPECT_EQ(bytes, QByteArray("[kullanici]\r\nisim=ŞİŞLİ\r\nsifre=\r\nhatırla=1\r\n"));
    EXPECT_FALSE(bytes.contains("GİZLİ"));
    // Exactly one entry, keyed by the user name.
    EXPECT_EQ(store.entries(), (std::map<QString, QString>{{QStringLiteral("ŞİŞLİ"), QStringLiteral("GİZLİ-123")}}));

    const LoginSettings s = AyarOku();
    EXPECT_TRUE(s.fileExists);
    EXPECT_TRUE(s.hatirla);
    EXPECT_EQ(s.isim, QStringLiteral("ŞİŞLİ"));
    EXPECT_EQ(s.sifre, QStringLiteral("GİZLİ-123"));
}

TEST_F(Settings, ClearedBoxWritesAllKeysButKeepsNoPassword)
{
    AyarYaz(QStringLiteral("BAYI"), QStringLiteral("BAYI123"), true);
    // Clearing the box still writes the name to the file, but removes the password from the store.
    AyarYaz(QStringLiteral("BAYI"), QStringLiteral("BAYI123"), false);

    EXPECT_EQ(fileBytes(), QByteArray("[kullanici]\r\nisim=BAYI\r\nsifre=\r\nhatırla=0\r\n"));
    EXPECT_TRUE(store.entries().empty());
    EXPECT_FALSE(AyarOku().hatirla);
}

TEST_F(Settings, AnotherUsersPasswordIsForgottenWhenTheNameChanges)
{
    AyarYaz(QStringLiteral("BAYI"), QStringLiteral("BAYI123"), true);
    // The store keeps one password at most: writing under a new name drops the previous name's
    // entry.
    AyarYaz(QStringLiteral("PERSONEL"), QStringLiteral("PERSONEL123"), true);
    EXPECT_EQ(store.entries(),
              (std::map<QString, QString>{{QStringLiteral("PERSONEL"), QStringLiteral("PERSONEL123")}}));
}

TEST_F(Settings, OlderClientsPasswordIsReadAndMovedToTheStoreAtTheNextWrite)
{
    // A plain-text password from an older file is still returned; the next write moves it into the
    // store and empties the key.
    writeFile("[kullanici]\r\nisim=BAYI\r\nsifre=BAYI123\r\nhatırla=1\r\n");
    const LoginSettings old = AyarOku();
    EXPECT_EQ(old.isim, QStringLiteral("BAYI"));
    EXPECT_EQ(old.sifre, QStringLiteral("BAYI123"));

    AyarYaz(old.isim, old.sifre, old.hatirla);
    EXPECT_FALSE(fileBytes().contains("BAYI123"));
    EXPECT_EQ(store.read(QStringLiteral("BAYI")), QStringLiteral("BAYI123"));
    EXPECT_EQ(AyarOku().sifre, QStringLiteral("BAYI123"));
}

TEST_F(Settings, WithoutAKeychainThePasswordIsNotRememberedAnywhere)
{
    // Simulates a machine without a keychain; the write must not fall back to putting the password
    // in the file.
    store.setAvailable(false);
    AyarYaz(QStringLiteral("BAYI"), QStringLiteral("BAYI123"), true);
    EXPECT_FALSE(fileBytes().contains("BAYI123"));
    const LoginSettings s = AyarOku();
    EXPECT_EQ(s.isim, QStringLiteral("BAYI"));
    EXPECT_TRUE(s.sifre.isEmpty());
}

TEST_F(Settings, RewritingKeepsTheFilesOtherContent)
{
    // Section and key names match without regard to case: ISIM in [KULLANICI] is rewritten in
    // place as isim, the missing keys are appended at the end of that section before its blank
    // line, and comments and other sections survive, all with CRLF endings.
    writeFile("; elle yazıldı\n[pencere]\ngenislik=800\n\n[KULLANICI]\nISIM=ESKI\ntema=koyu\n\n[son]\nx=1\n");
    AyarYaz(QStringLiteral("BAYI"), QStringLiteral("BAYI123"), true);
    EXPECT_EQ(fileBytes(), QByteArray("; elle yazıldı\r\n[pencere]\r\ngenislik=800\r\n\r\n[KULLANICI]\r\nisim=BAYI\r\n"
                                      "tema=koyu\r\nsifre=\r\nhatırla=1\r\n\r\n[son]\r\nx=1\r\n"));
}

// Whatever the file holds, reading gives usable settings and writing repairs the keys.
TEST_F(Settings, DamagedFilesGiveDefaults)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        bool hatirla;
        QString isim;
    };
    // Binary data, an unclosed section and keys without names give the defaults; a non-numeric
    // hatırla keeps the default ticked box and the name; after the byte-order mark and blanks are
    // stripped, hatırla is 0, so the name is emptied; a file beyond IniFile::MaxFileSize is
    // ignored entirely.
    const Case cases[] = {
        {"binary", QByteArray("\x00\xff\xfe[\x01=\x02\n\x80\x81", 10), true, {}},
        {"unclosed section", "[kullanici\nisim=BAYI\n", true, {}},
        {"no key", "[kullanici]\n=BAYI\nisim\n", true, {}},
        {"not a number", "[kullanici]\nhatırla=evet\nisim=BAYI\n", true, QStringLiteral("BAYI")},
        {"byte-order mark, blanks", "\xEF\xBB\xBF [ kullanici ] \r\n isim = BAYI \r\nhatırla= 0 \r\n", false, {}},
        {"too large", "[kullanici]\nisim=BAYI\n" + QByteArray(IniFile::MaxFileSize, ';'), true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared each round so that the previous round's write cannot make sifre look remembered.
        store.remove(QStringLiteral("BAYI"));
        writeFile(c.bytes);
        const LoginSettings s = AyarOku();
        EXPECT_TRUE(s.fileExists);
        EXPECT_EQ(s.hatirla, c.hatirla);
        EXPECT_EQ(s.isim, c.isim);
        EXPECT_TRUE(s.sifre.isEmpty());

        // The write after a damaged read must give a file from which all three values come back.
        AyarYaz(QStringLiteral("BAYI"), QStringLiteral("BAYI123"), true);
        const LoginSettings after = AyarOku();
        EXPECT_EQ(after.isim, QStringLiteral("BAYI"));
        EXPECT_EQ(after.sifre, QStringLiteral("BAYI123"));
        EXPECT_TRUE(after.hatirla);
    }
}

TEST(IniFileTest, FirstOfRepeatedKeysWinsAndLineBreaksCannotAddLines)
{
    IniFile ini;
    // Both the repeated section [a] and the repeated key k resolve to the first value, 1; the
    // uppercase lookup below shows names match without regard to case.
    ini.parse("[a]\nk=1\nk=2\n[a]\nk=3\n");
    EXPECT_EQ(ini.value(u"A", u"K"), QStringLiteral("1"));
    EXPECT_EQ(ini.value(u"a", u"yok"), std::nullopt);
    EXPECT_EQ(ini.value(u"b", u"k"), std::nullopt);

    // Every CR and LF in a value becomes one space: "x\r\n[b]\nk=y" turns into "x" + two spaces +
    // "[b]" + one space + "k=y", so no [b] section appears.
    ini.setValue(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("x\r\n[b]\nk=y"));
    EXPECT_EQ(ini.value(u"a", u"k"), QStringLiteral("x  [b] k=y"));
    EXPECT_EQ(ini.value(u"b", u"k"), std::nullopt);
}

TEST(IniFileTest, SaveReplacesTheFileAndRefusesAMissingFolder)
{
    QTemporaryDir dir;
    IniFile ini;
    ini.setValue(QStringLiteral("kullanici"), QStringLiteral("hatırla"), QStringLiteral("1"));
    EXPECT_TRUE(ini.save(dir.filePath(QStringLiteral("ayar.ini"))));
    // A missing folder is not created; save only returns false.
    EXPECT_FALSE(ini.save(dir.filePath(QStringLiteral("yok/ayar.ini"))));
    IniFile back;
    EXPECT_EQ(back.load(dir.filePath(QStringLiteral("ayar.ini"))), IniFile::LoadResult::Loaded);
    EXPECT_EQ(back.value(u"kullanici", u"hatırla"), QStringLiteral("1"));
    // After two saves the folder holds only the target file, with no temporary or backup copy.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ayar.ini")});
}

// Without a Secret Service (no session bus, as on a build machine) every call of the real keychain
// fails at once and quietly, and the settings remember the name but no password anywhere. The keychain
// at work is tested in KeychainTest.cpp, on a bus of its own.
TEST_F(Settings, WithoutASessionBusTheKeychainFailsQuietlyAndKeepsNothing)
{
    const QByteArray previousBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Points the bus at a socket path that does not exist, so every keychain call fails to
    // connect.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path.toUtf8() + ".no-bus");
    setPasswordStore(nullptr); // the program's own store

    KeychainPasswordStore keychain;
    const QString user = QStringLiteral("ŞİŞLİ");
    EXPECT_FALSE(keychain.write(user, QStringLiteral("GİZLİ-1")));
    EXPECT_EQ(keychain.read(user), std::nullopt);
    // Removing has no result; the call only has to return without error.
    keychain.remove(user);

    AyarYaz(user, QStringLiteral("GİZLİ-1"), true);
    EXPECT_FALSE(fileBytes().contains("GİZLİ"));
    const LoginSettings s = AyarOku();
    EXPECT_EQ(s.isim, user);
    EXPECT_TRUE(s.sifre.isEmpty());

    // Keeps the difference between a variable that was unset and one that was set to an empty
    // value.
    if (previousBus.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", previousBus);
}

} // namespace
} // namespace zelvan::testing
