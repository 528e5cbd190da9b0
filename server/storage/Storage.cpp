/*
 * Opens the writer connection first, brings its schema up to date through migrate, and only then
 * opens the reading pool of at least one connection. Migrations are recorded in sema_surumu with a
 * SHA-256 of their SQL and checked against the compiled list on each open. reader and writer lend
 * connections as Leases. Per-thread Held records track which connection a thread holds and how
 * deeply, so nested requests on one thread reuse it, and the outermost Lease returns it through
 * giveBack.
 */
#include "server/storage/Storage.h"

#include "server/core/Log.h"
#include "server/storage/Migrations.h"

#include <sodium.h>
#include <sqlite3.h>

#include <set>

namespace zelvan::server {

namespace {

constexpr int ApplicationId = 0x5A4C564E;

// 32 digest bytes become 64 hex characters plus the terminator.
std::string sha256Hex(std::string_view text)
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

// A negative cache_size counts KiB, so -65536 is 64 MiB; memory mapping may cover up to 1073741824
// bytes (1 GiB).
void tune(sqlite::Database& db)
{
    db.exec("PRAGMA temp_store=MEMORY");
    db.exec("PRAGMA cache_size=-65536");
    db.exec("PRAGMA mmap_size=1073741824");
}

void backup(sqlite::Database& db, const std::string& target)
{
    sqlite3* out = nullptr;
    if (sqlite3_open(target.c_str(), &out) != SQLITE_OK) {
        sqlite3_close(out);
        throw sqlite::Error("opening backup file " + target);
    }
    sqlite3_backup* b = sqlite3_backup_init(out, "main", db.handle(), "main");
    // A step of -1 copies all pages at once, and only SQLITE_DONE means the copy is complete;
    // finish runs before the check so the backup object is released either way.
    const int rc = b ? sqlite3_backup_step(b, -1) : SQLITE_ERROR;
    sqlite3_backup_finish(b);
    sqlite3_close(out);
    if (rc != SQLITE_DONE)
        throw sqlite::Error("writing backup file " + target);
}

} // namespace

Storage::Storage(std::string path, std::size_t readers) : path_(std::move(path))
{
    // libsodium must be ready before migrate hashes any migration SQL.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
    writer_ = std::make_unique<sqlite::Database>(path_);
    tune(*writer_);
    migrate();
    // At least one reader is opened, even when readers is 0.
    for (std::size_t i = 0; i < std::max<std::size_t>(1, readers); ++i) {
        readers_.push_back(std::make_unique<sqlite::Database>(path_));
        tune(*readers_.back());
        idle_.push_back(readers_.back().get());
    }
}

Storage::~Storage() = default;

void Storage::migrate()
{
    sqlite::Database& db = *writer_;
    db.exec("CREATE TABLE IF NOT EXISTS sema_surumu (surum INTEGER PRIMARY KEY, aciklama TEXT NOT NULL, "
            "sha256 TEXT NOT NULL, uygulandi TEXT NOT NULL)");
    std::set<int> known;
    for (const Migration& m : migrations())
        known.insert(m.number);
    std::set<int> applied;
    {
        // An applied number missing from the compiled list means a newer database; a stored hash
        // differing from the compiled SQL's hash means a changed migration. Either refuses the
        // database.
        sqlite::Statement s(db, "SELECT surum, sha256 FROM sema_surumu ORDER BY surum");
        while (s.step()) {
            const int number = static_cast<int>(s.integer(0));
            if (!known.count(number))
                throw sqlite::Error("the database " + path_ + " is newer than this server (migration "
                                    + std::to_string(number) + ")");
            for (const Migration& m : migrations())
                if (m.number == number && sha256Hex(m.sql) != s.text(1))
                    throw sqlite::Error("migration " + std::to_string(number) + " of " + path_
                                        + " differs from the one compiled into this server");
            applied.insert(number);
        }
    }
    // A database with no recorded migrations is not copied. Otherwise one copy is made before the
    // first missing migration. Example: applied {1, 2} and compiled 1 to 4 give one copy named
    // after 3, then 3 and 4 are applied.
    bool backedUp = applied.empty();
    for (const Migration& m : migrations()) {
        if (applied.count(m.number))
            continue;
        if (!backedUp) {
            const std::string copy = path_ + ".pre-" + std::to_string(m.number) + ".bak";
            backup(db, copy);
            logLine("database copied to " + copy + " before migrating");
            backedUp = true;
        }
        sqlite::Transaction t(db);
        db.exec(m.sql);
        sqlite::Statement record(db, "INSERT INTO sema_surumu (surum, aciklama, sha256, uygulandi) "
                                     "VALUES (?1, ?2, ?3, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'))");
        record.bindAll(m.number, m.description, sha256Hex(m.sql)).run();
        db.exec("PRAGMA user_version=" + std::to_string(m.number));
        db.exec("PRAGMA application_id=" + std::to_string(ApplicationId));
        t.commit();
        logLine("database migration " + std::to_string(m.number) + " applied: " + std::string(m.description));
    }
}

namespace {

// The connections this thread holds and how often each is lent.
struct Held {
    const Storage* owner = nullptr;
    sqlite::Database* db = nullptr;
    // How many Leases of this thread share the connection; 0 means none is held.
    int depth = 0;
};
// thread_local, so each thread has one reader record and one writer record shared by all Storage
// objects; owner tells which Storage they belong to.
thread_local Held heldReader;
thread_local Held heldWriter;

} // namespace

Storage::Lease::~Lease()
{
    // A moved-from Lease holds null and returns nothing.
    if (!db_)
        return;
    Held& h = writer_ ? heldWriter : heldReader;
    // Only the outermost Lease gives the connection back; inner ones only count down.
    if (--h.depth > 0)
        return;
    h = Held{};
    storage_->giveBack(db_, writer_);
}

std::optional<Storage::Lease> Storage::nested(bool wantWriter)
{
    // Inside a write the writer answers reads too, and sees the transaction's own changes.
    if (heldWriter.owner == this && heldWriter.depth > 0) {
        ++heldWriter.depth;
        return Lease(*this, heldWriter.db, true);
    }
    if (!wantWriter && heldReader.owner == this && heldReader.depth > 0) {
        ++heldReader.depth;
        return Lease(*this, heldReader.db, false);
    }
    return std::nullopt;
}

Storage::Lease Storage::reader()
{
    if (auto again = nested(false))
        return std::move(*again);
    std::unique_lock lock(readersMutex_);
    // Reached only when this thread holds no reader of this Storage, so it never waits on a pool
    // it emptied itself.
    readerFree_.wait(lock, [&] { return !idle_.empty(); });
    sqlite::Database* db = idle_.back();
    idle_.pop_back();
    heldReader = Held{this, db, 1};
    return Lease(*this, db, false);
}

Storage::Lease Storage::writer()
{
    if (auto again = nested(true))
        return std::move(*again);
    std::unique_lock lock(writerMutex_);
    // The busy flag, not the mutex, marks the writer as lent, so the mutex is held only while the
    // flag is checked and set.
    writerFree_.wait(lock, [&] { return !writerBusy_; });
    writerBusy_ = true;
    heldWriter = Held{this, writer_.get(), 1};
    return Lease(*this, writer_.get(), true);
}

void Storage::giveBack(sqlite::Database* db, bool writer)
{
    // The flag or the idle list changes under its mutex, and the waiting thread is woken after the
    // lock is released.
    if (writer) {
        {
            std::lock_guard lock(writerMutex_);
            writerBusy_ = false;
        }
        writerFree_.notify_one();
    } else {
        {
            std::lock_guard lock(readersMutex_);
            idle_.push_back(db);
        }
        readerFree_.notify_one();
    }
}

std::string Storage::setting(const std::string& key, const std::string& fallback)
{
    Lease r = reader();
    // Served by the writer instead when this thread is inside a write, so the setting reflects
    // that write's own changes; with no matching row the fallback is returned.
    sqlite::Statement s(r.db(), "SELECT deger FROM ayar WHERE anahtar = ?1");
    s.bind(1, key);
    return s.step() ? std::string(s.text(0)) : fallback;
}

} // namespace zelvan::server
