#pragma once
#include "ui/screen/ScreenPlace.h"
#include "ui/widgets/BackgroundTask.h"

#include <QObject>

#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace zelvan {

class BasketModel;
class BusyIndicator;
struct CallFailure;
class ClientSession;
class Connection;
class DataGrid;
class LocalTable;
class TSonucBilgisi;

// The main window's search bar, which the stock list drives.
struct SearchBar {
    QLineEdit* araedit = nullptr;
    QToolButton* SpeedButton2 = nullptr; // "Ara"
    QToolButton* SpeedButton1 = nullptr; // "Temizle"
    BusyIndicator* gifstokara = nullptr;
};

// The stock list: the search bar's search, the grid of `stok` in the tab "Stok Listesi", its layout,
// and the way from a row into the item entry dialog.
class StockScreen : public QObject {
    Q_OBJECT
public:
    // `stok` is the list's table; a row goes into `basket` through the item entry dialog.
    StockScreen(ClientSession& session, BasketModel& basket, LocalTable& stok, ScreenPlace place, SearchBar bar,
                QObject* parent);
    ~StockScreen() override;
    void adaptToUserType();

    DataGrid* cxGrid1 = nullptr;
    // Above the grid, after a search that found nothing or more than the list holds.
    QLabel* aramaSonucu = nullptr;
    QMenu* popstok = nullptr;
    QAction* S2 = nullptr; // "Sepete Ekle"
    QAction* B1 = nullptr; // "Sipariş Bakiyeleriniz"
    QAction* s3 = nullptr; // "Siparişleri Göster"

    // "Ara": the search, when the search box is enabled (other screens put a text into the box and
    // call this).
    void SpeedButton2Click();
    // "Temizle": empties the list and the search box, when the search box is enabled.
    void SpeedButton1Click();
    bool searching() const noexcept { return search_.running(); }
    // Another customer was chosen: the list, whose prices were the previous customer's, is emptied and
    // counts 0.
    void emptyForAnotherCustomer();

    // Shows the separate price columns or the combined price cell by the main window's width and
    // shares the grid's width among the visible columns by weight.
    void StokIzgarasiniDuzenle();

    // Double-click and "Sepete Ekle": the item entry dialog for the focused row, on the basket line
    // that already holds the part when there is one.
    void S2Click();
    void B1Click();
    void s3Click();

    // The search's load, run on a worker with its own clone `own`: the rows found for `kod` into `into`;
    // true on failure, described in `failure`.
    static bool StokListesiGetir(Connection& own, const TSonucBilgisi& bilgi, const std::string& kod,
                                 LocalTable& into, CallFailure& failure);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGrid();
    void Ara();
    // `stale`: the customer changed while the search ran; its rows are dropped.
    void finishSearch(bool hata, LocalTable rows, const CallFailure& failure, bool stale);
    // Says what the search for `text` found when the list alone would not: nothing, or only its first part.
    void tellFound(const QString& text);
    void showTable();

    ClientSession& session_;
    BasketModel& basket_;
    LocalTable& stok_;
    const ScreenPlace place_;
    const SearchBar bar_;
    BackgroundLoad search_;
    // Users without campaigns never see the campaign price, whatever the layout.
    bool campaignWithdrawn_ = false;
};

} // namespace zelvan
