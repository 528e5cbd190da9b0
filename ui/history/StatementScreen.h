#pragma once
#include "ui/screen/ScreenPlace.h"

#include <QObject>

namespace zelvan {

class BusyIndicator;
class ClientSession;

// The tab "Cari Ekstre": the account's statement with its running balance, loaded in the background
// each time the tab is shown, and the way into the document of a row.
class StatementScreen : public QObject {
    Q_OBJECT
public:
    StatementScreen(ClientSession& session, ScreenPlace place, BusyIndicator* gifekstre, QObject* parent);
    ~StatementScreen() override;

private:
    ClientSession& session_;
    const ScreenPlace place_;
    BusyIndicator* busy_;
};

} // namespace zelvan
