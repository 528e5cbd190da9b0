#pragma once

#include "ui/history/OrderLineColumns.h"

class QBoxLayout;
class QDialog;
class QPushButton;
class QWidget;

namespace zelvan {

class DataGrid;

// A grid of order lines ("cxGrid1"): its columns, rows and headers 40 pixels high, the footer's count
// and sums.
DataGrid* orderLineGrid(OrderLineGrid kind, QWidget* parent);

// What the history windows share: their two buttons and the columns each user type sees.

struct HistoryButtons {
    QPushButton* kapat = nullptr; // "Kapat": closes the window
    QPushButton* excel = nullptr; // "Excel Kaydet": the grid as shown into a workbook
};
// A row of the two buttons at the bottom of `layout`, right-aligned.
HistoryButtons addHistoryButtons(QDialog& window, QBoxLayout& layout, const DataGrid& grid);

// The buttons of the balance dialogs, at the bottom of `layout`, right-aligned. Neither is a default
// button: Enter changes nothing unless the dialog itself says so.
struct ChangeButtons {
    QPushButton* degistir = nullptr; // "Değiştir": accepts
    QPushButton* vazgec = nullptr;   // "Vazgeç": rejects
};
ChangeButtons addChangeButtons(QDialog& dialog, QBoxLayout& layout);

// Which extra columns a grid of order lines gives the representatives: none (order movements), those of
// the balances tab, of the modal balances window, or of the balances the desk opens for a customer.
enum class BalanceColumns { None, Embedded, Modal, Desk };

// Representatives (types 1 and 2) see the stock on hand ("Eldeki") and, in the balances tab, the open
// customer and supplier orders; the desk's balances show all three to whoever opens them; managers
// (type 2) see the first price of balances; dealer staff (type 3) never see the stock state ("Durum").
void adaptOrderLinesToUserType(DataGrid& grid, int userType, BalanceColumns balances);

} // namespace zelvan
