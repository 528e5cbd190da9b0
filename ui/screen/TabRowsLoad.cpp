/*
 * Runs one tab's row load. start refuses to overlap a running load, stops the grid and starts the
 * busy indicator, then hands the worker its own connection clone, identity copy, row table and
 * failure record through shared pointers that both closures hold. The finishing step on the
 * user-interface thread moves the rows in on success and runs prepare. It then reattaches and
 * enables the grid, runs shown, stops the indicator and reports any failure.
 */
#include "ui/screen/TabRowsLoad.h"

#include "remote/CallVariants.h"
#include "ui/screen/ClientSession.h"
#include "ui/widgets/BusyIndicator.h"
#include "ui/widgets/DataGrid.h"
#include "workstation/MessageDialog.h"

#include <memory>

namespace zelvan {

TabRowsLoad::TabRowsLoad(ClientSession& session, DataGrid& grid, LocalTable& table, BusyIndicator& busy, Fetch fetch,
                         Step prepare, Step shown)
    : session_(session), grid_(grid), table_(table), busy_(busy), fetch_(std::move(fetch)), prepare_(std::move(prepare)),
      shown_(std::move(shown))
{
}

void TabRowsLoad::start(QObject* context)
{
    // A second start while loading returns at once, so the grid is never detached twice and two
    // workers never fill rows together.
    if (load_.running())
        return;
    busy_.start();
    grid_.setEnabled(false);
    grid_.detach();
    // The worker touches only these copies, never session_, which the user-interface thread may
    // change meanwhile.
    std::shared_ptr<Connection> clone = session_.bagc.Clone();
    auto identity = std::make_shared<const TSonucBilgisi>(session_.sbilgi);
    auto rows = std::make_shared<LocalTable>();
    auto failure = std::make_shared<CallFailure>();
    load_.start(
        context,
        [clone, identity, rows, failure, fetch = fetch_] {
            // Negated because the worker answers true on failure; any failure details land in the
            // shared CallFailure.
            return !callQuietly(
                *clone, 0, [&](TServerMethods1Client& proxy) { fetch(proxy, *identity, *rows); }, failure.get());
        },
        [this, rows, failure](bool failed) {
            // On failure the table keeps its previous rows, which prepare and shown then see.
            if (!failed)
                table_ = std::move(*rows);
            if (prepare_)
                prepare_(failed);
            grid_.attach();
            grid_.setEnabled(true);
            if (shown_)
                shown_(failed);
            busy_.stop();
            // An ended session shows nothing; otherwise an empty refusal falls back to the
            // connection text.
            if (failed && !failure->sessionEnded)
                MesajGoster(failure->refusal.empty() ? QString::fromUtf8(ConnectionFailedText)
                                                     : QString::fromStdString(failure->refusal),
                            mtError, mbOKOnly, mbOK);
        });
}

} // namespace zelvan
