#include "server/demo/DemoData.h"

#include "server/core/Clock.h"
#include "server/core/Log.h"
#include "server/demo/DemoWorld.h"
#include "server/storage/Storage.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace zelvan::server {

namespace {

// Bulk writing: a page cache large enough for the search structures of a million items, and no
// waiting for the disk at each commit (a demo database cut short by a crash is simply made again).
// The connection's usual settings come back afterwards.
class BulkMode {
public:
    explicit BulkMode(sqlite::Database& db) : db_(db)
    {
        db_.exec("PRAGMA cache_size=-1048576");
        db_.exec("PRAGMA synchronous=OFF");
    }
    ~BulkMode()
    {
        try {
            db_.exec("PRAGMA synchronous=NORMAL");
            db_.exec("PRAGMA cache_size=-65536");
        } catch (...) {
            // The connection keeps the bulk settings; nothing written is lost.
        }
    }
    BulkMode(const BulkMode&) = delete;
    BulkMode& operator=(const BulkMode&) = delete;

private:
    sqlite::Database& db_;
};

template <class F>
void timed(const char* what, F&& part)
{
    const auto start = std::chrono::steady_clock::now();
    part();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    char text[96];
    std::snprintf(text, sizeof text, "demo data: %s in %.1f s", what, took.count());
    logLine(text);
}

} // namespace

void seedDemo(Storage& storage, const DemoOptions& options)
{
    if (options.items < 1 || options.items > 1'000'000)
        throw std::invalid_argument("the demo catalogue holds 1 to 1,000,000 items");
    Storage::Lease lease = storage.writer();
    sqlite::Database& db = lease.db();
    if (db.queryInteger("SELECT COUNT(*) FROM cari").value_or(0) > 0)
        throw std::runtime_error("the database holds accounts already; the demo data go into an empty database only");
    BulkMode bulk(db);

    const std::string now = localNow(); // YYYY-MM-DDTHH:MM:SS.mmm
    demo::World world(db, demo::parseDay(now.substr(0, 10)),
                      std::stoi(now.substr(11, 2)) * 3600 + std::stoi(now.substr(14, 2)) * 60 + std::stoi(now.substr(17, 2)));

    const auto start = std::chrono::steady_clock::now();
    timed("catalogue", [&] {
        demo::writeBrands(world);
        demo::writeCatalogue(world, options.items);
        demo::writeCampaigns(world);
    });
    timed("accounts and users", [&] { demo::writePeople(world, options); });
    timed("order history and statements", [&] {
        demo::writeDelivery(world);
        demo::writeHistory(world);
        demo::writeBaskets(world);
    });
    timed("content", [&] { demo::writeContent(world, options); });
    // One search index instead of the segments of many transactions, then a compact file.
    timed("search index merge", [&] {
        sqlite::Statement(db, "INSERT INTO stok_fts(stok_fts) VALUES ('optimize')").run();
        db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    });
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    char text[96];
    std::snprintf(text, sizeof text, "demo data: %lld items, %.1f s in all", static_cast<long long>(options.items),
                  took.count());
    logLine(text);
}

} // namespace zelvan::server
