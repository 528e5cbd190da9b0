#pragma once
#include "remote/LocalTable.h"

#include <QDialog>

#include <cstdint>

class QPushButton;

namespace zelvan {

class CaptionValueGroup;
class ClientSession;
class DataGrid;

// "Evrak Ayrıntısı": the lines of one invoice, its kind, date and representative, and the totals the
// server keeps for it. Modal, made per request.
class Tayrinti_fatura : public QDialog {
    Q_OBJECT
public:
    Tayrinti_fatura(QWidget* owner, ClientSession& session);
    ~Tayrinti_fatura() override;

    // Loads invoice `idno` of the session's account and shows it modally. When either of its two calls
    // failed (the connection message, or the call's failure, has been shown) no window is shown.
    static void Ac(QWidget* owner, ClientSession& session, std::int32_t idno);

    // The lines into `fatura`, then the totals into `alt`; false after a failure was shown.
    bool Getir(std::int32_t idno);
    // Columns fitted to their contents, the information and totals panels filled from the first rows,
    // and the window spread over the screen.
    void EnIyile();

    LocalTable fatura;
    LocalTable alt;
    DataGrid* cxGrid1 = nullptr;
    CaptionValueGroup* evrakBilgileri = nullptr; // "Tarih:", "Evrak Cinsi:", "Temsilci:", "Evrak No:", "Vade (Gün):"
    CaptionValueGroup* toplamlar = nullptr; // "Toplam:", "İndirim Toplam:", "Ara Toplam:", "Vergi:", "Genel Toplam:"
    QPushButton* Kapat = nullptr;
    QPushButton* ExcelKaydetTus = nullptr;

private:
    ClientSession& session_;
};

} // namespace zelvan
