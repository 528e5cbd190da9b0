// The client's stock search from Enter to the rows painted, on the 1,000,000-item demo catalogue:
// the real server on loopback, the real main window on the offscreen platform. Answers of 10, 1,000
// and 10,000 rows: item codes run from ZLV-100001, so "ZLV-1" and 4, 2 or 1 more digits match that
// many items (the search limit is raised to 10,000 for the run).
//
//   zelvan_bench_stock_search [DATABASE]   (or ZELVAN_BENCH_DB; default demo-1m.db, made by
//                                           zelvan_bench_search when missing)
#include "bench/ClientOnServer.h"
#include "bench/CommandLine.h"
#include "bench/Percentile.h"
#include "server/storage/Storage.h"
#include "ui/main/StockScreen.h"
#include "ui/main/TForm1.h"
#include "ui/widgets/DataGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace zelvan;

constexpr int Samples = 20; // distinct texts of each size
constexpr int Rounds = 3;   // measured rounds after the first (cold) one

struct Size {
    const char* name;
    int digits; // typed after "ZLV-1"
};


} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string path = zelvan::bench::databaseArgument(
        argc, argv, "zelvan_bench_stock_search",
        "usage: zelvan_bench_stock_search [DATABASE]   (or ZELVAN_BENCH_DB; default demo-1m.db, made by "
        "zelvan_bench_search when missing)");
    if (!std::filesystem::exists(path)) {
        std::fprintf(stderr, "zelvan_bench_stock_search: %s is missing (zelvan_bench_search makes it)\n", path.c_str());
        return 2;
    }
    QApplication app(argc, argv);
    server::Storage storage(path, 4);
    server::ServerSettings settings = server::loadSettings(storage);
    settings.searchLimit = 10000;
    bench::ClientOnServer client(storage, settings);
    TForm1& form = client.form;

    QTableView* view = form.stockScreen->cxGrid1->view();
    std::printf("stock search in the client, Enter to rows painted, %s, %d texts per size, %d rounds after a "
                "first (cold) one\n", path.c_str(), Samples, Rounds);
    std::printf("%-12s %8s %8s %8s %10s %10s\n", "answer", "p50 ms", "p95 ms", "max ms", "cold p95", "rows avg");
    for (const Size size : {Size{"10 rows", 4}, Size{"1,000 rows", 2}, Size{"10,000 rows", 1}}) {
        // Distinct texts spread over the catalogue: "ZLV-1" and the digits of 10 + 4i, 37 + 3i, ...
        std::vector<std::string> texts;
        for (int i = 0; i < Samples; ++i) {
            const std::string digits = std::to_string(1000 + (i * 4513 + 137) % 9000);
            texts.push_back("ZLV-1" + digits.substr(0, static_cast<std::size_t>(size.digits)));
        }
        std::vector<double> cold;
        std::vector<double> warm;
        std::size_t rows = 0;
        for (int round = 0; round <= Rounds; ++round)
            for (const std::string& text : texts) {
                form.araedit->setText(QString::fromStdString(text));
                QElapsedTimer timer;
                timer.start();
                QTest::keyClick(form.araedit, Qt::Key_Return);
                while (form.stockScreen->searching())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                view->viewport()->repaint();
                const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
                (round == 0 ? cold : warm).push_back(ms);
                rows += form.stok.rowCount();
            }
        std::printf("%-12s %8.1f %8.1f %8.1f %10.1f %10zu\n", size.name, bench::percentile(warm, 0.5), bench::percentile(warm, 0.95),
                    *std::max_element(warm.begin(), warm.end()), bench::percentile(cold, 0.95),
                    rows / (cold.size() + warm.size()));
    }
    return 0;
}
