/*
 * Checks Storage against a private database file in a random temporary folder for each test. The
 * tests cover that a new file records each migration once, that a database with an unknown or
 * altered migration record is refused, that an uncommitted transaction leaves nothing behind, and
 * that bound text is kept as a value.
 */
#include "server/storage/Migrations.h"
#include "server/storage/Storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace zelvan::server {
namespace {

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() / ("zelvan-storage-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "z.db").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(StorageTest, NewDatabaseGetsEveryMigrationOnce)
{
    {
        Storage storage(path_, 1);
        Storage::Lease r = storage.reader();
        // There is one sema_surumu row per migration, and user_version is set to the last
        // migration's number.
        EXPECT_EQ(r->queryInteger("SELECT COUNT(*) FROM sema_surumu"), static_cast<std::int64_t>(migrations().size()));
        EXPECT_EQ(r->queryInteger("PRAGMA user_version"), migrations().back().number);
        EXPECT_EQ(storage.setting("istemci_surumu", ""), "15") << "a nested lease on one thread must not wait";
    }
    Storage again(path_, 1); // opening an up-to-date database changes nothing and makes no backup
    EXPECT_FALSE(std::filesystem::exists(path_ + ".pre-1.bak"));
}

TEST_F(StorageTest, RefusesANewerOrAlteredDatabase)
{
    {
        Storage storage(path_, 1);
        Storage::Lease w = storage.writer();
        // Records a migration number the code does not list. The braces close the lease and the
        // storage before the reopen below.
        w->exec("INSERT INTO sema_surumu VALUES (999, 'from the future', '', '')");
    }
    EXPECT_THROW(Storage(path_, 1), sqlite::Error);
    {
        // Opened directly, since Storage itself now refuses the file.
        sqlite::Database db(path_);
        db.exec("DELETE FROM sema_surumu WHERE surum = 999");
        // Restores the version list but alters the recorded checksum of migration 1, which Storage
        // also refuses.
        db.exec("UPDATE sema_surumu SET sha256 = 'edited' WHERE surum = 1");
    }
    EXPECT_THROW(Storage(path_, 1), sqlite::Error);
}

TEST_F(StorageTest, WritesAreAllOrNothing)
{
    Storage storage(path_, 2);
    {
        Storage::Lease w = storage.writer();
        sqlite::Transaction t(w.db());
        w->exec("INSERT INTO ayar VALUES ('deneme', '1')");
        // left without commit: rolled back
    }
    EXPECT_EQ(storage.setting("deneme", "yok"), "yok");
    Storage::Lease r = storage.reader();
    sqlite::Statement bound(r.db(), "SELECT ?1");
    // SQL text passed through a bound parameter comes back verbatim instead of being executed.
    bound.bind(1, "'; DROP TABLE ayar; --");
    ASSERT_TRUE(bound.step());
    EXPECT_EQ(bound.text(0), "'; DROP TABLE ayar; --");
}

} // namespace
} // namespace zelvan::server
