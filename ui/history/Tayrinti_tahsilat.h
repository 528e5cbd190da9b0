#pragma once
#include "remote/LocalTable.h"

#include <QDialog>

#include <cstdint>

class QPushButton;

namespace zelvan {

class ClientSession;
class DataGrid;

// "Evrak Ayrıntı": the items of one collection or payment. Modal, made per request, centred over the
// main window at its designed size.
class Tayrinti_tahsilat : public QDialog {
    Q_OBJECT
public:
    Tayrinti_tahsilat(QWidget* owner, ClientSession& session);
    ~Tayrinti_tahsilat() override;

    // Loads document `idno` and shows it modally: empty when no connection could be made (its message
    // has been shown), not at all when the call itself failed (reported).
    static void Ac(QWidget* owner, ClientSession& session, std::int32_t idno);

    // The items into `TAH`, amounts in the money format; false after reporting a failure of the call.
    bool Getir(std::int32_t idno);

    LocalTable TAH;
    DataGrid* cxGrid1 = nullptr;
    QPushButton* Kapat = nullptr;
    QPushButton* ExcelKaydetTus = nullptr;

private:
    ClientSession& session_;
};

} // namespace zelvan
