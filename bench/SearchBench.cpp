// Catalogue search on the 1,000,000-item demo catalogue, timed on the server side: StokAraPelto
// through Dispatcher::call on a logged-in connection, exactly as the server runs it for a client
// (session and argument checks, search, prices, row set), without the network.
//
//   zelvan_bench_search [DATABASE]      (or ZELVAN_BENCH_DB; default demo-1m.db)
//
// A missing database is first filled with the demo data of 1,000,000 items, which takes some minutes;
// later runs reuse it. See docs/performance.md.
#include "bench/CommandLine.h"
#include "remote/Messages.h"
#include "server/core/SearchText.h"
#include "server/demo/DemoData.h"
#include "server/dispatch/Dispatcher.h"
#include "server/dispatch/Session.h"
#include "server/ops/AllOperations.h"
#include "server/storage/Storage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace zelvan::server;
using zelvan::Call;
using zelvan::CommandPrefix;
using zelvan::Credentials;
using zelvan::Hello;
using zelvan::JsonObject;
using zelvan::RowSet;
using zelvan::WireValue;

constexpr std::int64_t CatalogueItems = 1'000'000;
constexpr int Samples = 100;   // distinct search texts of each kind
constexpr int Rounds = 5;      // each text is searched this often after one warm-up round
constexpr const char* Computer = "PC-BENCH";

struct Kind {
    const char* name;
    std::vector<std::string> texts;
};

// Search texts taken from items spread over the catalogue: the start of an item code with three digits
// ("ZLV-123": 1,000 items, the answer is cut at the limit) and with four ("ZLV-1234": 100 items), an
// item's principal OEM number as printed, and two neighbouring words of a description as a user types
// them, Turkish letters included ("FREN BALATASI", "AMORTİSÖR EGEA").
std::vector<Kind> searchTexts(Storage& storage)
{
    std::vector<Kind> kinds{
        {"code, 3 digits", {}}, {"code, 4 digits", {}}, {"OEM number", {}}, {"description words", {}}};
    Storage::Lease r = storage.reader();
    const std::int64_t items = r->queryInteger("SELECT COUNT(*) FROM stok").value_or(0);
    sqlite::Statement s(r.db(), "SELECT barkod, oem_no, adi FROM stok WHERE id = ?1");
    for (int i = 0; i < Samples; ++i) {
        s.reset();
        s.bind(1, 1 + (static_cast<std::int64_t>(i) * 7919 * 127) % items);
        if (!s.step())
            continue;
        kinds[0].texts.emplace_back(s.text(0).substr(0, 7));
        kinds[1].texts.emplace_back(s.text(0).substr(0, 8));
        kinds[2].texts.emplace_back(s.text(1));
        std::vector<std::string> words;
        const std::string adi(s.text(2));
        for (std::size_t start = 0; start < adi.size();) {
            const std::size_t end = std::min(adi.find(' ', start), adi.size());
            if (end - start >= 3)
                words.push_back(adi.substr(start, end - start));
            start = end + 1;
        }
        if (words.size() >= 2) {
            const std::size_t w = static_cast<std::size_t>(i) % (words.size() - 1);
            kinds[3].texts.push_back(words[w] + " " + words[w + 1]);
        }
    }
    return kinds;
}

double percentile(const std::vector<double>& sorted, double p)
{
    const auto rank = static_cast<std::size_t>(std::max(1.0, std::ceil(p / 100.0 * static_cast<double>(sorted.size()))));
    return sorted[std::min(rank, sorted.size()) - 1];
}

Reply call(Dispatcher& dispatcher, ConnectionContext& context, const std::string& operation,
           std::vector<WireValue> params)
{
    Call c;
    c.command = std::string(CommandPrefix) + operation;
    c.params = std::move(params);
    return dispatcher.call(context, c);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string path = zelvan::bench::databaseArgument(
        argc, argv, "zelvan_bench_search", "usage: zelvan_bench_search [DATABASE]   (or ZELVAN_BENCH_DB; default "
                                           "demo-1m.db, filled with 1,000,000 demo items when missing)");
    try {
        const bool seed = !std::filesystem::exists(path);
        Storage storage(path);
        if (seed) {
            std::printf("filling %s with the demo data of %lld items ...\n", path.c_str(),
                        static_cast<long long>(CatalogueItems));
            DemoOptions options;
            options.items = CatalogueItems;
            options.workstations = {Computer};
            seedDemo(storage, options);
        }
        Dispatcher dispatcher(storage, loadSettings(storage), fullRegistry());

        // BAYI, a dealer: the search prices every row for its account (discounts, campaigns).
        Hello hello;
        hello.client = "zelvan_bench_search";
        hello.credentials.kind = Credentials::Kind::Password;
        hello.credentials.user = "BAYI";
        hello.credentials.password = "BAYI123";
        auto context = dispatcher.open(hello, "127.0.0.1");
        call(dispatcher, *context, "BuyukGetir", {std::string(Computer)});
        if (!static_cast<ConnectionState&>(*context).loggedIn()) {
            std::fprintf(stderr, "zelvan_bench_search: BAYI could not log in on %s (workstation %s)\n", path.c_str(),
                         Computer);
            return 1;
        }

        std::printf("StokAraPelto on %s, %lld items, server side (Dispatcher::call), %d texts x %d rounds\n",
                    path.c_str(), static_cast<long long>(*storage.reader()->queryInteger("SELECT COUNT(*) FROM stok")),
                    Samples, Rounds);
        std::printf("%-18s %8s %8s %8s %8s %8s %10s\n", "search", "calls", "p50 ms", "p95 ms", "p99 ms", "max ms",
                    "rows avg");
        for (const Kind& kind : searchTexts(storage)) {
            std::vector<double> times;
            std::size_t rows = 0;
            for (int round = 0; round <= Rounds; ++round)
                for (const std::string& text : kind.texts) {
                    const auto start = std::chrono::steady_clock::now();
                    const Reply reply = call(dispatcher, *context, "StokAraPelto", {text, JsonObject{}});
                    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
                    if (round == 0) // warm-up: the pages of the search structures come into the cache
                        continue;
                    times.push_back(took.count());
                    rows += std::get<RowSet>(reply.answer.result).table->rowCount();
                }
            std::sort(times.begin(), times.end());
            std::printf("%-18s %8zu %8.2f %8.2f %8.2f %8.2f %10.1f\n", kind.name, times.size(), percentile(times, 50),
                        percentile(times, 95), percentile(times, 99), times.back(),
                        static_cast<double>(rows) / static_cast<double>(times.size()));
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvan_bench_search: %s\n", e.what());
        return 1;
    }
}
