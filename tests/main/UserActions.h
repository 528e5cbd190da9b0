#pragma once
// What a user does with the mouse and the keyboard in the windows of the end-to-end tests.
#include "remote/LocalTable.h"
#include "ui/main/Tstokayarinti.h"
#include "ui/widgets/DataGrid.h"

#include <QApplication>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string_view>

namespace zelvan::testing {

// Confirms the item entry dialog as soon as it shows, with `quantity` typed in.
class ItemEntryAnswer {
public:
    explicit ItemEntryAnswer(int quantity)
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, quantity] {
            auto* dialog = qobject_cast<Tstokayarinti*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer_.stop();
            shown = true;
            dialog->adet->setValue(quantity);
            dialog->ParcaliTus1->click();
        });
        timer_.start();
    }
    bool shown = false;

private:
    QTimer timer_;
};

// Types `text` key by key; letters beyond ASCII go as key events carrying their text.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Double-clicks the cell of a grid showing table row `tableRow` in column `key`.
inline void doubleClick(DataGrid& grid, std::size_t tableRow, std::string_view key)
{
    std::size_t shown = 0;
    while (shown < grid.shownRowCount() && grid.tableRowAt(shown) != tableRow)
        ++shown;
    ASSERT_LT(shown, grid.shownRowCount());
    QTableView* view = grid.view();
    const QModelIndex cell = view->model()->index(static_cast<int>(shown), grid.columnIndex(key));
    view->scrollTo(cell);
    const QPoint at = view->visualRect(cell).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

inline std::size_t rowWithText(const LocalTable& table, std::string_view column, std::string_view text)
{
    const auto col = static_cast<std::size_t>(table.columnIndex(column));
    for (std::size_t r = 0; r < table.rowCount(); ++r)
        if (table.text(r, col) == text)
            return r;
    return LocalTable::NoRow;
}

} // namespace zelvan::testing
