#pragma once
#include "records/TTusSonuclari.h"
#include "remote/LocalTable.h"
#include "ui/salesrep/CustomerReports.h"

#include <QDialog>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;

namespace zelvan {

class CaptionValueGroup;
class Connection;
class DataGrid;
class TServerMethods1Client;
class TSonucBilgisi;

// "Cari Seçimi": the sales representative's desk, where he picks the customer
// account he works for. Every call opens `bag` directly; a failure is shown and
// leaves the desk as it was.
class Tseccari : public QDialog {
    Q_OBJECT
public:
    // `bag` is the main connection; choosing a customer writes CARINO, carikod
    // and CariAdi of `bilgim`.
    Tseccari(QWidget* owner, Connection& bag, TSonucBilgisi& bilgim);
    ~Tseccari() override;

    // Opens the desk over `owner`: the counts, then the modal showing. Whether a
    // customer was chosen; nothing when the counts could not be fetched
    // (reported; the desk was not shown).
    static std::optional<bool> Sec(QWidget* owner, Connection& bag, TSonucBilgisi& bilgim);

    // The counts as the state buttons' captions; false after reporting a failure.
    bool SepetSayisiYaz();
    bool TusSonuclari();

    // List actions: Enter in the search box, the all-customers button, a state
    // button by its code (1 the basket, 2 to 7 the order states). False after
    // reporting a failure; the list is unchanged.
    bool NEdit1Enter();
    bool sBitBtn2Click();
    bool durumListele(std::int32_t code);
    // Replaces the list with `rows` (an answer already checked), fits the columns
    // and focuses the first row.
    void CarileriGoster(LocalTable rows);

    // "Seç" and a double-click: the focused customer into the identity record,
    // then closes with OK; nothing without a focused row or for a number that is
    // not positive.
    void SecClick();
    // "Bakiyelerini Göster": the focused customer's open balances, the identity
    // record unchanged.
    void BakiyeleriniGoster();
    // The focused row as the report entries take it.
    std::optional<FocusedCustomer> focusedCustomer() const;

    Connection& bag;
    TSonucBilgisi& bilgim;
    LocalTable CARILER;
    TTusSonuclari tuslar;

    QLabel* Image1 = nullptr;
    QToolButton* sBitBtn2 = nullptr; // "Tüm Carileri Listeler"
    QToolButton* sepettus = nullptr;
    QToolButton* alinditus = nullptr;
    QToolButton* onaylanditus = nullptr;
    QToolButton* goruldutus = nullptr;
    QToolButton* parcalihazirlandi = nullptr;
    QToolButton* hazirlanditus = nullptr;
    QToolButton* sevktus = nullptr;
    QLineEdit* NEdit1 = nullptr;
    QSplitter* ayirici = nullptr;
    DataGrid* cxGrid1 = nullptr;
    CaptionValueGroup* cariBilgileri = nullptr;
    QMenu* popcari = nullptr;
    QAction* CariOzetiGoster1 = nullptr;
    QAction* BakiyeleriniGoster1 = nullptr;
    QAction* CariAlisSatisTablosu1 = nullptr;
    QAction* CariTopluAlacakVadeleri1 = nullptr;
    QPushButton* Sec1 = nullptr;    // "Seç"
    QPushButton* Vazgec1 = nullptr; // "Vazgeç": ends the program

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildTopBar();
    void buildMenu();
    // One list call into the list; false after reporting a failure.
    bool listele(const char* operation, const std::function<LocalTable&(TServerMethods1Client&)>& call);
    void CariBilgileriGoster();
    void focusSearch();
    std::size_t focusedRow() const;

    bool placed_ = false;
};

} // namespace zelvan
