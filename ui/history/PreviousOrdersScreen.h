#pragma once
#include "remote/LocalTable.h"
#include "ui/screen/ScreenPlace.h"
#include "ui/screen/TabRowsLoad.h"

#include <QObject>

class QAction;
class QMenu;

namespace zelvan {

class BusyIndicator;
class ClientSession;
class DataGrid;

// The tab "Önceki Siparişler": the account's orders, loaded in the background each time the tab is
// shown, and the ways into an order's detail, the open balances and the order movements.
class PreviousOrdersScreen : public QObject {
    Q_OBJECT
public:
    PreviousOrdersScreen(ClientSession& session, ScreenPlace place, BusyIndicator* gifoncekiler, QObject* parent);
    ~PreviousOrdersScreen() override;

    // The tab was shown: the list again from the server.
    void soncekiShow();
    bool loading() const noexcept { return load_.running(); }

    void SiparisiIncele1Click();       // "Siparişi İncele", and a double-click: the focused order's detail
    void SiparisBakiyeleriniz1Click(); // "Sipariş Bakiyeleriniz"
    void TumSiparisler1Click();        // "Tüm Siparişler": the movements of every item

    LocalTable ONCEKILER;
    DataGrid* cxGrid3 = nullptr;
    QMenu* poponceki = nullptr;
    QAction* SiparisiIncele1 = nullptr;
    QAction* SiparisBakiyeleriniz1 = nullptr;
    QAction* TumSiparisler1 = nullptr;

private:
    void buildMenu();
    void afterLoad();

    ClientSession& session_;
    const ScreenPlace place_;
    TabRowsLoad load_;
};

} // namespace zelvan
