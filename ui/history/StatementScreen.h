#pragma once
#include "remote/LocalTable.h"
#include "ui/screen/ScreenPlace.h"
#include "ui/screen/TabRowsLoad.h"

#include <QObject>
#include <QString>

class QAction;
class QMenu;

namespace zelvan {

class BusyIndicator;
class ClientSession;
class DataGrid;

// The document behind a statement row, by the row's type name: a payment or collection only by its
// exact name, an invoice by "Fatura" anywhere in it (sales and return invoices alike), case-sensitive.
enum class StatementDocument { None, Invoice, Collection };
StatementDocument documentOf(const QString& turadi);

// The tab "Cari Ekstre": the account's statement with its running balance, loaded in the background
// each time the tab is shown, and the way into the document of a row.
class StatementScreen : public QObject {
    Q_OBJECT
public:
    StatementScreen(ClientSession& session, ScreenPlace place, BusyIndicator* gifekstre, QObject* parent);
    ~StatementScreen() override;

    // The tab was shown: the statement again from the server.
    void sccariekstreShow();
    bool loading() const noexcept { return load_.running(); }

    // "Hareket İncele", and a double-click: the document of the focused row, when it has one.
    void HareketIncele1Click();

    LocalTable EKSTRE;
    DataGrid* cxGridEkstre = nullptr;
    QMenu* popekstre = nullptr;
    QAction* HareketIncele1 = nullptr;

protected:
    // The grid's columns share its width by weight, whatever the rows hold.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ClientSession& session_;
    const ScreenPlace place_;
    TabRowsLoad load_;
};

} // namespace zelvan
