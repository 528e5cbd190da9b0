// The history tabs from the tab click to the rows painted: "Önceki Siparişler" and "Cari Ekstre" for an
// account with many orders and statement rows, the real server on loopback, the real main window on the
// offscreen platform. The database is made afresh in a temporary folder: the demo data with a small
// catalogue, then BAYI's account gets copies of one of its orders and a long run of transfers.
//
//   zelvan_bench_history_tabs [--orders N] [--movements N] [--rounds N]
#include "bench/ClientOnServer.h"
#include "bench/CommandLine.h"
#include "bench/Percentile.h"
#include "server/demo/DemoData.h"
#include "server/storage/Storage.h"
#include "ui/history/PreviousOrdersScreen.h"
#include "ui/history/StatementScreen.h"
#include "ui/main/TForm1.h"
#include "ui/widgets/DataGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace zelvan;

constexpr const char* Usage = "usage: zelvan_bench_history_tabs [--orders N] [--movements N] [--rounds N]";

struct Options {
    int orders = 5000;
    int movements = 20000;
    int rounds = 30;
};

// Each option takes its value from the next argument. A name other than the three, or one given
// last with no value after it, is refused with the usage text.
Options parse(int argc, char** argv)
{
    bench::answerHelp(argc, argv, Usage);
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // The chosen field is pointed at, so one conversion below serves all three options; an
        // unknown name leaves it null.
        int* target = name == "--orders" ? &o.orders : name == "--movements" ? &o.movements : name == "--rounds" ? &o.rounds : nullptr;
        if (!target || i + 1 == argc)
            bench::refuse("zelvan_bench_history_tabs", "unknown option " + name, Usage);
        *target = std::stoi(argv[++i]);
        // The value is checked after conversion, so zero and negative values are refused. A round
        // count of at least 1 is what lets the report take a maximum over the warm timings.
        if (*target < 1)
            bench::refuse("zelvan_bench_history_tabs", name + " needs a positive number", Usage);
    }
    return o;
}

// BAYI's account gets `orders` copies of its newest order (lines included) and `movements` transfers
// spread over this year and the last, so that every one of them is inside the statement's window.
void enlarge(server::Storage& storage, const Options& o)
{
    // Everything below runs on the writer's database inside one transaction, which becomes visible
    // only at the commit at the end of the function.
    server::Storage::Lease w = storage.writer();
    server::sqlite::Database& db = w.db();
    server::sqlite::Transaction t(db);
    // The result is dereferenced without a check, so the demo data must contain the user BAYI with
    // an account.
    const std::int64_t account = *db.queryInteger("SELECT cari_id FROM kullanici WHERE adi = 'BAYI'");
    // The account's highest order id is the model; every copy below repeats its columns and lines.
    const std::int64_t model = *db.queryInteger("SELECT MAX(id) FROM siparis WHERE cari_id = ?1", account);
    // The INSERT … SELECT gives each copy a fresh id and takes every other column from the model
    // order ?1.
    server::sqlite::Statement order(db, R"(
        INSERT INTO siparis (cari_id, tarih, durum, durum_tarihi, sevk_tarihi, teslim_tipi_id, kargo_turu_id,
                             kargo_firma_id, aciklama, alan_notu, satici_notu, veren_id, veren_istasyon_id, tutar_kr,
                             indirim_tutar_kr, net_tutar_kr, vergi_kr)
        SELECT cari_id, tarih, durum, durum_tarihi, sevk_tarihi, teslim_tipi_id, kargo_turu_id, kargo_firma_id,
               aciklama, alan_notu, satici_notu, veren_id, veren_istasyon_id, tutar_kr, indirim_tutar_kr,
               net_tutar_kr, vergi_kr
        FROM siparis WHERE id = ?1)");
    // last_insert_rowid() is the id of the order row inserted just before. For that reason each
    // lines run must follow its order run directly, as the loop does, so each copy gets its own
    // lines.
    server::sqlite::Statement lines(db, R"(
        INSERT INTO siparis_satir (siparis_id, cari_id, sira, sepet_sirano, stok_id, miktar, teslim_edilen,
                                   birim_fiyat_kr, ilk_fiyat_kr, indirim_oran, kdv_oran, tutar_kr, indirim_tutar_kr,
                                   net_birim_fiyat_kr, net_tutar_kr, vergi_kr, kampanyali, aciklama, sepet_eklenme)
        SELECT last_insert_rowid(), cari_id, sira, sepet_sirano, stok_id, miktar, teslim_edilen, birim_fiyat_kr,
               ilk_fiyat_kr, indirim_oran, kdv_oran, tutar_kr, indirim_tutar_kr, net_birim_fiyat_kr, net_tutar_kr,
               vergi_kr, kampanyali, aciklama, sepet_eklenme
        FROM siparis_satir WHERE siparis_id = ?1)");
    // Each prepared statement is reset before it runs again. Example: orders = 3 gives three new
    // orders, each with as many lines as the model.
    for (int i = 0; i < o.orders; ++i) {
        order.reset();
        order.bindAll(model).run();
        lines.reset();
        lines.bindAll(model).run();
    }
    // ?2 fills both tarih and vade, and evrak_no is 'V-' followed by the loop index, so each
    // transfer gets a distinct document number.
    server::sqlite::Statement movement(db, R"(
        INSERT INTO cari_hareket (cari_id, tarih, tur, evrak_no, borc_kr, alacak_kr, vade, aciklama)
        VALUES (?1, ?2, 7, 'V-' || ?3, ?4, ?5, ?2, 'Virman'))");
    // The fixed seed gives the same amounts and sides on every run, so results of separate runs
    // can be compared.
    std::mt19937 random(7);
    // The year comes from SQLite's 'now', so the dates follow the day the benchmark runs.
    const auto thisYear = static_cast<int>(*db.queryInteger("SELECT CAST(strftime('%Y', 'now') AS INTEGER)"));
    for (int i = 0; i < o.movements; ++i) {
        char day[11];
        // The year and the month move together, because 12 is even. Even i falls in odd months of
        // last year and odd i in even months of this year. Example: i = 0 gives last year's 01-01,
        // i = 13 gives this year's 02-14. Days stop at 28, so every date is valid.
        std::snprintf(day, sizeof day, "%04d-%02d-%02d", thisYear - 1 + i % 2, 1 + i % 12, 1 + i % 28);
        // The amount is 100 to 100099, which falls into exactly one of the two amount columns.
        const std::int64_t amount = 100 + random() % 100000;
        const bool debit = random() % 2 == 0;
        movement.reset();
        movement.bindAll(account, std::string(day), i, debit ? amount : 0, debit ? 0 : amount).run();
    }
    t.commit();
}

// Milliseconds from showing `page` (after another tab) to its rows painted, `rounds` times after a cold one.
struct Timing {
    // One entry per round after the first, in milliseconds.
    std::vector<double> warm;
    double cold = 0;
    // The row count of the table after the last round.
    std::size_t rows = 0;
};
// Runs rounds + 1 passes, hence the <=. Pass 0 is the cold one and the remaining passes fill warm.
Timing measure(TForm1& form, QWidget* page, const std::function<bool()>& loading, const DataGrid& grid,
               const LocalTable& table, int rounds)
{
    Timing timing;
    for (int round = 0; round <= rounds; ++round) {
        // Another tab is shown first and its events are drained before the timer starts, so the
        // timed step is a real tab change and excludes the previous pass's leftovers.
        form.sPageControl1->setCurrentWidget(form.sstoklistesi);
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        form.sPageControl1->setCurrentWidget(page);
        // Events are pumped for at most 1 ms at a time until the screen reports it is no longer
        // loading, so the load's completion lands in the timing with little delay.
        while (loading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // repaint() paints the grid's viewport at once instead of scheduling it, so the painting
        // of the rows is inside the measured time.
        grid.view()->viewport()->repaint();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (round == 0)
            timing.cold = ms;
        else
            timing.warm.push_back(ms);
        timing.rows = table.rowCount();
    }
    return timing;
}

} // namespace

int main(int argc, char** argv)
{
    // An overwrite flag of 0 keeps a platform already set in the environment. The variable must be
    // set before QApplication is built.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const Options options = parse(argc, argv);
    QApplication app(argc, argv);
    std::random_device randomDevice;
    // A random suffix keeps concurrent runs from sharing a folder.
    const auto dir = std::filesystem::temp_directory_path() / ("zelvan-history-" + std::to_string(randomDevice()));
    std::filesystem::create_directories(dir);
    int status = 0;
    {
        // Storage, client and form live in this block, so they are destroyed before the folder is
        // removed below.
        server::Storage storage((dir / "zelvan.db").string(), 4);
        server::DemoOptions demo;
        demo.items = 2000;
        server::seedDemo(storage, demo);
        // The extra orders and statement rows are committed before the client starts, so the first
        // load already sees them.
        enlarge(storage, options);
        bench::ClientOnServer client(storage, server::loadSettings(storage));
        TForm1& form = client.form;

        PreviousOrdersScreen& orders = *form.previousOrdersScreen;
        StatementScreen& statement = *form.statementScreen;
        std::printf("history tabs, tab click to rows painted, BAYI with %d more orders and %d more statement rows, "
                    "%d rounds after a first (cold) one\n", options.orders, options.movements, options.rounds);
        std::printf("%-20s %8s %8s %8s %10s %8s\n", "tab", "p50 ms", "p95 ms", "max ms", "cold ms", "rows");
        // warm is never empty, because parse refuses fewer than one round, so max_element always
        // points at a value.
        const auto report = [](const char* name, const Timing& t) {
            std::printf("%-20s %8.1f %8.1f %8.1f %10.1f %8zu\n", name, bench::percentile(t.warm, 0.5),
                        bench::percentile(t.warm, 0.95), *std::max_element(t.warm.begin(), t.warm.end()), t.cold, t.rows);
        };
        // The previous-orders tab is measured first, each with its own screen's loading state,
        // grid and table.
        report("sonceki", measure(form, form.sonceki, [&] { return orders.loading(); }, *orders.cxGrid3,
                                            orders.ONCEKILER, options.rounds));
        report("sccariekstre", measure(form, form.sccariekstre, [&] { return statement.loading(); },
                                      *statement.cxGridEkstre, statement.EKSTRE, options.rounds));
        // The run fails when either tab ended with no rows, so a benchmark of empty tables is not
        // reported as a success.
        if (orders.ONCEKILER.rowCount() == 0 || statement.EKSTRE.rowCount() == 0)
            status = 1;
    }
    // Runs after the block has closed the database and the form.
    std::filesystem::remove_all(dir);
    return status;
}
