#pragma once
#include "remote/LocalTable.h"

#include <QDialog>

#include <cstdint>
#include <memory>

class QPushButton;

namespace zelvan {

class ClientSession;
class Connection;
class DataGrid;
class TSonucBilgisi;

// "Sipariş Hareketleri": the order lines of the account, of one item or of all items, with the items'
// state. Modal, made per request.
class Ttumsiparisler : public QDialog {
    Q_OBJECT
public:
    // `stokno` 0: every item.
    Ttumsiparisler(QWidget* owner, const ClientSession& session, std::int32_t stokno);
    ~Ttumsiparisler() override;

    // Opens the window over `owner` once its lines are loaded; a failed load is reported and shows no window.
    static void Ac(QWidget* owner, const ClientSession& session, std::int32_t stokno);

    // The lines into `bakiyesepet`; false after reporting a failure.
    bool Getir();
    void Goster();

    const TSonucBilgisi& bilgi;
    const std::int32_t stokno;
    std::unique_ptr<Connection> bagim;
    LocalTable bakiyesepet;
    DataGrid* cxGrid1 = nullptr;
    QPushButton* Kapat = nullptr;
    QPushButton* ExcelKaydetTus = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace zelvan
