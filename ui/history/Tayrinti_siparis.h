#pragma once
#include "records/TSiparisDipAyrinti.h"
#include "remote/LocalTable.h"

#include <QDialog>

#include <cstdint>

class QPushButton;

namespace zelvan {

class ClientSession;
class DataGrid;
class OrderFooter;

// "Sipariş Ayrıntısı": the lines of one order, its delivery and cargo data, the messages and its
// totals. Modal, made per request.
class Tayrinti_siparis : public QDialog {
    Q_OBJECT
public:
    Tayrinti_siparis(QWidget* owner, ClientSession& session);
    ~Tayrinti_siparis() override;

    // Loads order `idno` and shows it modally. Where the connection could not be made its message has
    // been shown and that part stays empty; an error of a call itself is reported and shows no window.
    static void Ac(QWidget* owner, ClientSession& session, std::int32_t idno);

    // The order's lines into `sepet`, then its footer into `asagi`; false after reporting an error of a call.
    bool Getir(std::int32_t idno);
    // The totals of every line, then the footer texts.
    void SepetHesapla();

    LocalTable sepet;
    TSiparisDipAyrinti asagi;
    DataGrid* cxGrid1 = nullptr;
    OrderFooter* alt = nullptr;
    QPushButton* Kapat = nullptr;
    QPushButton* ExcelKaydetTus = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ClientSession& session_;
};

} // namespace zelvan
