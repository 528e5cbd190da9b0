#pragma once
#include "remote/LocalTable.h"
#include "ui/widgets/BackgroundTask.h"

#include <functional>

namespace zelvan {

class BusyIndicator;
class ClientSession;
class DataGrid;
class TServerMethods1Client;
class TSonucBilgisi;

// The rows of a tab, loaded in the background each time the tab is shown. While the worker runs, the
// grid is detached and disabled and the busy indicator turns; the worker calls on its own clone of the
// main connection with its own copy of the identity record and fills a table of its own, which replaces
// `table` only when the load succeeded (a failed load leaves what the table held). The finishing step
// then brings the grid back and tells a failure: the server's reason when it refused, the connection
// message otherwise, nothing for an ended session (the new login says it).
class TabRowsLoad {
public:
    // Runs on the worker: the answer of the call, checked, into `into`.
    using Fetch = std::function<void(TServerMethods1Client& proxy, const TSonucBilgisi& bilgi, LocalTable& into)>;
    // Runs on the user-interface thread after the rows were replaced (or kept): `prepare` before the grid
    // shows them, `shown` once it does (for what needs the rows in the grid, such as fitting to content).
    using Step = std::function<void(bool failed)>;

    TabRowsLoad(ClientSession& session, DataGrid& grid, LocalTable& table, BusyIndicator& busy, Fetch fetch,
                Step prepare = {}, Step shown = {});

    // Starts a load unless one is running; `context` is the screen whose end cancels the finishing step.
    void start(QObject* context);
    bool running() const noexcept { return load_.running(); }

private:
    ClientSession& session_;
    DataGrid& grid_;
    LocalTable& table_;
    BusyIndicator& busy_;
    Fetch fetch_;
    Step prepare_;
    Step shown_;
    BackgroundLoad load_;
};

} // namespace zelvan
