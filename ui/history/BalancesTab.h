#pragma once
#include "ui/history/Tbakiyesiparisler.h"
#include "ui/screen/ScreenPlace.h"

#include <QObject>
#include <QPointer>

namespace zelvan {

class ClientSession;

// The tab "Bakiyeler": the balances window embedded in the page, built and loaded each time the tab is
// shown and destroyed each time it is hidden.
class BalancesTab : public QObject {
    Q_OBJECT
public:
    BalancesTab(ClientSession& session, ScreenPlace place, QObject* parent);
    ~BalancesTab() override;

    // The embedded window while the tab is shown; null otherwise.
    Tbakiyesiparisler* window() const { return window_; }

private:
    void sTabbakiyelerShow();
    void sTabbakiyelerHide();

    ClientSession& session_;
    const ScreenPlace place_;
    QPointer<Tbakiyesiparisler> window_;
};

} // namespace zelvan
