#pragma once
#include <QDialog>

namespace zelvan {

class Connection;
class TSonucBilgisi;

// The open order balances of one customer account ("Bakiye Siparişler"), embedded in the tab
// "Bakiyeler" or as a modal window.
class Tbakiyesiparisler : public QDialog {
    Q_OBJECT
public:
    enum class Placement { Embedded, Modal };

    // `bagim` is the main connection and `bilgi` the identity record of the account shown; both outlive
    // the window.
    Tbakiyesiparisler(QWidget* owner, Connection& bagim, const TSonucBilgisi& bilgi, Placement placement);
    ~Tbakiyesiparisler() override;

    // "Sipariş Bakiyeleriniz": the modal window over `owner`, loaded first; not shown when the load failed.
    static void openModal(QWidget* owner, Connection& bagim, const TSonucBilgisi& bilgi);
};

} // namespace zelvan
