#pragma once
#include "records/TSiparisDipAyrinti.h"
#include "remote/LocalTable.h"

#include <QDialog>

#include <cstddef>
#include <cstdint>
#include <functional>

class QAction;
class QMenu;
class QPushButton;

namespace zelvan {

class Connection;
class DataGrid;
class OrderFooter;
class TServerMethods1Client;
class TSonucBilgisi;

// The open order balances of one customer account ("Bakiye Siparişler"), embedded in the tab
// "Bakiyeler", as a modal window over the main window or, maximised, over the representative's desk:
// the lines with their totals, the footer of the focused line's order, and the changes of a balance
// (delete, new quantity, new price), each followed by a reload.
class Tbakiyesiparisler : public QDialog {
    Q_OBJECT
public:
    enum class Placement { Embedded, Modal, Desk };

    // `bagim` is the main connection and `bilgi` the identity record of the account shown; both outlive
    // the window.
    Tbakiyesiparisler(QWidget* owner, Connection& bagim, const TSonucBilgisi& bilgi, Placement placement);
    ~Tbakiyesiparisler() override;

    // The modal window over `owner` ("Sipariş Bakiyeleriniz", or the desk's), loaded first; not shown when
    // the load failed.
    static void openModal(QWidget* owner, Connection& bagim, const TSonucBilgisi& bilgi,
                          Placement placement = Placement::Modal);

    // The account's balance lines into `bakiyesepet`, and their totals; false after reporting a failure.
    bool BakiyeAlalim();
    void Goster();

    void BakiyeyiSil1Click();
    void BakiyeDegistir1Click();
    void FiyatDegistir1Click();

    Connection& bagim;
    const TSonucBilgisi& bilgi;
    TSiparisDipAyrinti asagi; // the footer of the order of the focused line
    LocalTable bakiyesepet;

    DataGrid* cxGrid1 = nullptr;
    OrderFooter* dip = nullptr;
    QMenu* popbakiye = nullptr;
    QAction* BakiyeyiSil1 = nullptr;
    QAction* BakiyeDegistir1 = nullptr;
    QAction* FiyatDegistir1 = nullptr;
    QPushButton* Kapat = nullptr;
    QPushButton* ExcelKaydetTus = nullptr;

public slots:
    // Embedded, the window is the page's content: Escape does not close it.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The footer of the order of table row `row`.
    void SatirDegisti(std::size_t row);
    void DipGoster();
    // The focused table row, when there is one.
    std::size_t focusedLine() const;
    // Sends one change and reloads the balances. True when the server applied it; when it did not (the
    // line changed meanwhile), `notApplied` tells the user so. A failed call is reported and reloads
    // nothing.
    bool change(const std::function<std::int32_t(TServerMethods1Client&)>& send, const char* notApplied);

    const Placement placement_;
};

} // namespace zelvan
