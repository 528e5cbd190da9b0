#pragma once
#include "remote/LocalTable.h"
#include "ui/main/ItemEntry.h"
#include "ui/screen/ScreenPlace.h"
#include "ui/screen/TabRowsLoad.h"

#include <QObject>

namespace zelvan {

class BasketModel;
class BusyIndicator;
class ClientSession;
class DataGrid;

// The tabs "Yeni Stoklar" (`kind` NewItems) and "Kampanyalı Stoklar" (`kind` Campaign): the items the
// server offers, loaded in the background each time the tab is shown, and the way from a row into the
// item entry dialog.
class OfferScreen : public QObject {
    Q_OBJECT
public:
    OfferScreen(ClientSession& session, BasketModel& basket, ScreenPlace place, BusyIndicator* busy, ItemSource kind,
                QObject* parent);
    ~OfferScreen() override;

    // The tab was shown: the list again from the server.
    void load();
    bool loading() const noexcept { return load_.running(); }

    // Double-click and Enter: the item entry dialog for the focused row.
    void enterFocusedRow();

    LocalTable rows; // YENILER or kampstok
    DataGrid* grid = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void adaptToUserType();
    void fitColumns();

    ClientSession& session_;
    BasketModel& basket_;
    const ScreenPlace place_;
    const ItemSource kind_;
    TabRowsLoad load_;
};

} // namespace zelvan
