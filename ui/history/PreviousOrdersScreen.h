#pragma once
#include "ui/screen/ScreenPlace.h"

#include <QObject>

namespace zelvan {

class BusyIndicator;
class ClientSession;

// The tab "Önceki Siparişler": the account's orders, loaded in the background each time the tab is
// shown, and the ways into an order's detail, the balances and the order movements.
class PreviousOrdersScreen : public QObject {
    Q_OBJECT
public:
    PreviousOrdersScreen(ClientSession& session, ScreenPlace place, BusyIndicator* gifoncekiler, QObject* parent);
    ~PreviousOrdersScreen() override;

private:
    ClientSession& session_;
    const ScreenPlace place_;
    BusyIndicator* busy_;
};

} // namespace zelvan
