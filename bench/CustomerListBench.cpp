// The desk's list of every customer, from Enter in its empty search box to the rows painted, for a
// manager (MUDUR, who serves every account) on a database of 10,000 accounts: the real server on loopback,
// the real desk on the offscreen platform. The database is made afresh in a temporary folder: the demo
// data with a small catalogue, its accounts then copied under new codes up to the wanted number.
//
//   zelvan_bench_customer_list [--accounts N] [--rounds N]
#include "bench/ClientOnServer.h"
#include "bench/CommandLine.h"
#include "bench/Percentile.h"
#include "server/demo/DemoData.h"
#include "ui/salesrep/Tseccari.h"
#include "ui/widgets/DataGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace zelvan;

constexpr const char* Usage = "usage: zelvan_bench_customer_list [--accounts N] [--rounds N]";

struct Options {
    int accounts = 10000;
    int rounds = 30;
};

Options parse(int argc, char** argv)
{
    bench::answerHelp(argc, argv, Usage);
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        int* target = name == "--accounts" ? &o.accounts : name == "--rounds" ? &o.rounds : nullptr;
        if (!target || i + 1 == argc)
            bench::refuse("zelvan_bench_customer_list", "unknown option " + name, Usage);
        *target = std::stoi(argv[++i]);
        if (*target < 1)
            bench::refuse("zelvan_bench_customer_list", name + " needs a positive number", Usage);
    }
    return o;
}

// Copies of the demo accounts under new codes ("120.01.0042-3") until there are `accounts` of them.
void enlarge(server::Storage& storage, int accounts)
{
    server::Storage::Lease w = storage.writer();
    server::sqlite::Database& db = w.db();
    server::sqlite::Transaction t(db);
    std::string columns;
    server::sqlite::Statement info(db, "SELECT name FROM pragma_table_info('cari') WHERE name NOT IN ('id', 'kod')");
    while (info.step())
        columns += ", " + std::string(info.text(0));
    const std::int64_t demo = *db.queryInteger("SELECT COUNT(*) FROM cari");
    server::sqlite::Statement copy(db, "INSERT INTO cari (kod" + columns + ") SELECT kod || '-' || ?1" + columns
                                           + " FROM cari WHERE instr(kod, '-') = 0 ORDER BY id LIMIT ?2");
    for (std::int64_t made = demo, round = 1; made < accounts; made += demo, ++round) {
        copy.reset();
        copy.bindAll(round, std::min<std::int64_t>(demo, accounts - made)).run();
    }
    t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const Options options = parse(argc, argv);
    QApplication app(argc, argv);
    std::random_device randomDevice;
    const auto dir = std::filesystem::temp_directory_path() / ("zelvan-customers-" + std::to_string(randomDevice()));
    std::filesystem::create_directories(dir);
    int status = 0;
    {
        server::Storage storage((dir / "zelvan.db").string(), 4);
        server::DemoOptions demo;
        demo.items = 2000;
        server::seedDemo(storage, demo);
        enlarge(storage, options.accounts);
        const std::int64_t accounts = *storage.reader()->queryInteger("SELECT COUNT(*) FROM cari");
        bench::LoopbackServer server(storage, server::loadSettings(storage));
        std::unique_ptr<ClientSession> session = bench::logIn(server.port(), "MUDUR");

        Tseccari desk(nullptr, session->bagc, session->sbilgi);
        desk.resize(1600, 1000);
        desk.show();
        QTableView* view = desk.cxGrid1->view();
        std::vector<double> warm;
        double cold = 0;
        for (int round = 0; round <= options.rounds; ++round) {
            desk.NEdit1->clear();
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(desk.NEdit1, Qt::Key_Return);
            view->viewport()->repaint();
            const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            if (round == 0)
                cold = ms;
            else
                warm.push_back(ms);
        }
        std::printf("desk, every customer of MUDUR, Enter to rows painted, %lld accounts, %d rounds after a first "
                    "(cold) one\n", static_cast<long long>(accounts), options.rounds);
        std::printf("%8s %8s %8s %10s %8s\n", "p50 ms", "p95 ms", "max ms", "cold ms", "rows");
        std::printf("%8.1f %8.1f %8.1f %10.1f %8zu\n", bench::percentile(warm, 0.5), bench::percentile(warm, 0.95),
                    *std::max_element(warm.begin(), warm.end()), cold, desk.CARILER.rowCount());
        if (desk.CARILER.rowCount() == 0)
            status = 1;
    }
    std::filesystem::remove_all(dir);
    return status;
}
