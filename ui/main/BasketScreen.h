#pragma once
#include "remote/LocalTable.h"
#include "ui/screen/ScreenPlace.h"

#include <QObject>

#include <cstdint>
#include <optional>
#include <utility>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QWidget;

namespace zelvan {

class BasketModel;
class ClientSession;
class DataGrid;
class OrderForm;

// The basket tab: the grid of the basket's `sepet`, the marks, the totals and the order form below
// it. Every operation runs on the user-interface thread and reloads `sepet` from the server after a
// change. `searchBox` gets the focus back after the marks change.
class BasketScreen : public QObject {
    Q_OBJECT
public:
    BasketScreen(ClientSession& session, BasketModel& basket, ScreenPlace place, QLineEdit* searchBox,
                 QObject* parent);
    ~BasketScreen() override;
    void adaptToUserType();

    // The tab was shown: the basket, then the delivery and cargo lists.
    void ssepetShow();
    // Reloads `sepet` from the server; the tab caption and the totals follow.
    void SepetGetir();
    // The five totals of the marked lines into their labels.
    void SepetToplamHesapla();

    void Button4Click();     // "Hepsini Seç"
    void Button5Click();     // "Seçimleri Kaldır"
    void Deitir1Click();     // "Satır Değiştir", and a double-click on the grid
    void SatrSil1Click();    // "Satır Sil"
    void HepsiniSil1Click(); // "Hepsini Sil"
    void Button2Click();     // "Excel Kaydet"

    DataGrid* cxGrid2 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Deitir1 = nullptr;
    QAction* SatrSil1 = nullptr;
    QAction* HepsiniSil1 = nullptr;
    QWidget* panelsec = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* aratoplaml = nullptr;
    QLabel* indiriml = nullptr;
    QLabel* nettutarl = nullptr;
    QLabel* vergil = nullptr;
    QLabel* geneltoplaml = nullptr;
    OrderForm* orderForm = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    // Turns the mark of the focused line over, here and on the server, and recomputes the totals.
    void toggleFocusedMark();
    // Row heights and the grid's least height for a page `pageHeight` pixels high.
    void fitToHeight(int pageHeight);
    QWidget* buildTotals(QWidget* parent);
    void markAll(std::int32_t secim);
    void showLoaded();
    // The SIRANO of the focused line, with `sepet` positioned on that line; none when no line is focused.
    std::optional<std::int32_t> focusedLine();

    ClientSession& session_;
    BasketModel& basket_;
    const ScreenPlace place_;
    QLineEdit* searchBox_;
    QScrollArea* panelScroll_ = nullptr;
    // The table row whose mark a click toggled last, and when (milliseconds since the epoch).
    std::pair<std::size_t, qint64> markClicked_{LocalTable::NoRow, 0};
    QWidget* totals_ = nullptr;
};

} // namespace zelvan
