#pragma once
#include "server/storage/Sqlite.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zelvan::server {

// The server's database: one writing connection, which changing operations take in turn, and a pool
// of reading connections. Opening applies the missing migrations (after a backup copy of a database
// that already holds data) and refuses a database that is newer than the server or whose applied
// migrations differ from the compiled ones.
class Storage {
public:
    explicit Storage(std::string path, std::size_t readers = 8);
    ~Storage();

    const std::string& path() const noexcept { return path_; }

    // A connection lent for the duration of one operation. A thread that already holds a connection
    // of this storage gets the same one again (the writer serves reads too), so nested leases can
    // never wait for a pool that the same thread has emptied.
    class Lease {
    public:
        Lease(Storage& storage, sqlite::Database* db, bool writer) : storage_(&storage), db_(db), writer_(writer) {}
        Lease(Lease&& other) noexcept : storage_(other.storage_), db_(other.db_), writer_(other.writer_)
        {
            other.db_ = nullptr;
        }
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;
        ~Lease();
        sqlite::Database& db() const noexcept { return *db_; }
        sqlite::Database* operator->() const noexcept { return db_; }

    private:
        Storage* storage_;
        sqlite::Database* db_;
        bool writer_;
    };

    Lease reader();
    Lease writer();

    // Settings of the ayar table with a fallback.
    std::string setting(const std::string& key, const std::string& fallback);

private:
    void migrate();
    void giveBack(sqlite::Database* db, bool writer);
    std::optional<Lease> nested(bool wantWriter);

    std::string path_;
    std::unique_ptr<sqlite::Database> writer_;
    std::mutex writerMutex_;
    std::condition_variable writerFree_;
    bool writerBusy_ = false;
    std::vector<std::unique_ptr<sqlite::Database>> readers_;
    std::vector<sqlite::Database*> idle_;
    std::mutex readersMutex_;
    std::condition_variable readerFree_;
};

} // namespace zelvan::server
