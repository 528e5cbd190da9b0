/*
 * Builds the parts the history and balance dialogs share: the order-line grid, their two kinds of
 * button rows, and the choice of grid columns each user type sees.
 */
#include "ui/history/HistoryWindow.h"

#include "ui/widgets/DataGrid.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

#include <initializer_list>
#include <string_view>

namespace zelvan {

DataGrid* orderLineGrid(OrderLineGrid kind, QWidget* parent)
{
    auto* grid = new DataGrid(gridColumns(orderLineColumns(kind)), parent);
    grid->setObjectName(QStringLiteral("cxGrid1"));
    grid->setRowHeight(40);
    grid->setHeaderHeight(40);
    grid->setSummaries(orderLineSummaries());
    return grid;
}

// Adds a stretch before the buttons, which right-aligns them. Turning off auto-default keeps Enter
// from triggering either button.
ChangeButtons addChangeButtons(QDialog& dialog, QBoxLayout& layout)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    ChangeButtons b;
    b.degistir = new QPushButton(QStringLiteral("Değiştir"), &dialog);
    b.degistir->setObjectName(QStringLiteral("Degistir"));
    b.vazgec = new QPushButton(QStringLiteral("Vazgeç"), &dialog);
    b.vazgec->setObjectName(QStringLiteral("Vazgec"));
    for (QPushButton* button : {b.degistir, b.vazgec}) {
        button->setAutoDefault(false);
        button->setMinimumSize(100, 32);
        row->addWidget(button);
    }
    layout.addLayout(row);
    QObject::connect(b.degistir, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(b.vazgec, &QPushButton::clicked, &dialog, &QDialog::reject);
    return b;
}

HistoryButtons addHistoryButtons(QDialog& window, QBoxLayout& layout, const DataGrid& grid)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    HistoryButtons b;
    b.excel = new QPushButton(QStringLiteral("Excel Kaydet"), &window);
    b.excel->setObjectName(QStringLiteral("ExcelKaydet"));
    b.kapat = new QPushButton(QStringLiteral("Kapat"), &window);
    b.kapat->setObjectName(QStringLiteral("Kapat"));
    for (QPushButton* button : {b.excel, b.kapat}) {
        button->setMinimumSize(110, 36);
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    layout.addLayout(row);
    QObject::connect(b.kapat, &QPushButton::clicked, &window, &QDialog::reject);
    // grid is captured by reference, so it must live as long as the button can be clicked.
    QObject::connect(b.excel, &QPushButton::clicked, &window, [&window, &grid] { ExcelKaydet(&window, grid); });
    return b;
}

// Only switches the named columns on or off; every other column keeps what gridColumns gave it.
// For example, type 1 in the balances tab gets ELDEKI, ALINANSIPARIS and VERILENSIPARIS. Type 2 in
// the modal window gets ELDEKI and ILKFIYAT. Any type in the desk's balances gets the first three,
// and type 3 outside the desk loses DURUM.
void adaptOrderLinesToUserType(DataGrid& grid, int userType, BalanceColumns balances)
{
    const auto show = [&](std::initializer_list<std::string_view> keys) {
        for (std::string_view key : keys) {
            grid.setColumnVisible(key, true);
            grid.setColumnOffered(key, true);
        }
    };
    if (userType == 1 || userType == 2 || balances == BalanceColumns::Desk) {
        show({"ELDEKI"});
        if (balances == BalanceColumns::Embedded || balances == BalanceColumns::Desk)
            show({"ALINANSIPARIS", "VERILENSIPARIS"});
    }
    // None is order movements: a manager sees the first price only in balances.
    if (userType == 2 && balances != BalanceColumns::None)
        show({"ILKFIYAT"});
    if (userType == 3) {
        grid.setColumnVisible("DURUM", false);
        grid.setColumnOffered("DURUM", false);
    }
}

} // namespace zelvan
