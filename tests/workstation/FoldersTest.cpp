/*
 * Checks the folder lookups against a temporary home. ScopedVariable points an environment
 * variable into the fixture's temporary directory for one test and restores it afterwards. The
 * settings test expects the folder under XDG_CONFIG_HOME to be created, together with its parent,
 * on the first call and left as it is on the next. The other two tests expect Documents and
 * Desktop under HOME, or the paths that a user-dirs.dirs file names.
 */
#include "workstation/Folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zelvan {
namespace {

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QString& value) : name_(name)
    {
        // Keeping the old value in an optional lets the destructor tell an unset variable, which
        // it unsets again, from one that held a value, which it restores.
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value.toLocal8Bit().constData(), 1);
    }
    ~ScopedVariable()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // The caller's pointer is kept as it is, so the name must outlive the object; the string
    // literals used here do.
    const char* name_;
    std::optional<std::string> old_;
};

class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home_.isValid()); }
    // With no argument this gives the temporary root itself; otherwise it gives a path below it,
    // e.g. home("config") is <root>/config.
    QString home(const QString& sub = {}) const { return sub.isEmpty() ? home_.path() : home_.filePath(sub); }

private:
    QTemporaryDir home_;
};

TEST_F(FoldersTest, SettingsFolderIsCreatedOnceAndKept)
{
    // A trailing separator in the variable does not reach the path.
    const ScopedVariable config("XDG_CONFIG_HOME", home(QStringLiteral("config")) + u'/');
    const std::string expected = home(QStringLiteral("config/zelvanet")).toStdString();

    const std::string first = AyarKlasoruAl();
    EXPECT_EQ(first, expected);
    ASSERT_TRUE(QDir(home(QStringLiteral("config/zelvanet"))).exists()) << "created with its parent";

    // A file is written into the folder before the second call, so the test can show that calling
    // again neither recreates nor empties the folder.
    QFile settings(home(QStringLiteral("config/zelvanet/ayar.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.close();
    EXPECT_EQ(AyarKlasoruAl(), first);
    EXPECT_TRUE(settings.exists()) << "an existing folder is left as it is";
}

TEST_F(FoldersTest, DocumentsAndDesktopBelowHome)
{
    const ScopedVariable homeVariable("HOME", home());
    const ScopedVariable config("XDG_CONFIG_HOME", home(QStringLiteral("config"))); // no user-dirs.dirs
    EXPECT_EQ(BelgelerKlasoruAl(), home(QStringLiteral("Documents")).toStdString());
    EXPECT_EQ(MasaustuKlasoruAl(), home(QStringLiteral("Desktop")).toStdString());
}

TEST_F(FoldersTest, UserDirectoriesAreFollowed)
{
    const ScopedVariable homeVariable("HOME", home());
    const ScopedVariable config("XDG_CONFIG_HOME", home(QStringLiteral("config")));
    ASSERT_TRUE(QDir().mkpath(home(QStringLiteral("config"))));
    QFile dirs(home(QStringLiteral("config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // Both entries use $HOME, which resolves to the temporary root set above. The trailing slash
    // on the first entry is expected to be dropped, and the non-ASCII folder name is expected to
    // come through unchanged.
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Belgeler/\"\nXDG_DESKTOP_DIR=\"$HOME/Masaüstü\"\n");
    dirs.close();
    EXPECT_EQ(BelgelerKlasoruAl(), home(QStringLiteral("Belgeler")).toStdString());
    EXPECT_EQ(MasaustuKlasoruAl(), home(QStringLiteral("Masaüstü")).toStdString());
}

} // namespace
} // namespace zelvan
