#pragma once
// What a window's picture shows of a data grid's rows.
#include "remote/LocalTable.h"
#include "tests/client/Shots.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/Icons.h"

#include <QAbstractItemModel>
#include <QTableView>

#include <string_view>
#include <vector>

namespace zelvan::testing {

// The shown rows of `grid` that are wholly in sight in its viewport.
inline std::vector<std::size_t> rowsInSight(const DataGrid& grid)
{
    const QTableView& view = *grid.view();
    std::vector<std::size_t> rows;
    for (std::size_t shown = 0; shown < grid.shownRowCount(); ++shown) {
        const int y = view.rowViewportPosition(static_cast<int>(shown));
        if (y >= 0 && y + view.rowHeight(static_cast<int>(shown)) <= view.viewport()->height())
            rows.push_back(shown);
    }
    return rows;
}

// Where the cell of the shown row `shown` in column `key` lies in the picture of `window`.
inline QRect cellIn(const QWidget& window, const DataGrid& grid, std::size_t shown, std::string_view key)
{
    const QTableView& view = *grid.view();
    const QRect cell = view.visualRect(view.model()->index(static_cast<int>(shown), grid.columnIndex(key)));
    return (cell & view.viewport()->rect()).translated(view.viewport()->mapTo(&window, QPoint(0, 0)));
}

// Where the shown row `shown` lies in the picture of `window`, across the grid's viewport.
inline QRect rowIn(const QWidget& window, const DataGrid& grid, std::size_t shown)
{
    const QTableView& view = *grid.view();
    const QRect row(0, view.rowViewportPosition(static_cast<int>(shown)), view.viewport()->width(),
                    view.rowHeight(static_cast<int>(shown)));
    return (row & view.viewport()->rect()).translated(view.viewport()->mapTo(&window, QPoint(0, 0)));
}

// Checks that every row in sight shows, in the column `key`, the icon of the stock state `table` holds
// there: the icon's own colour covers about as many pixels of the cell as of the icon.
inline void expectStateIconsShown(const QWidget& window, const QImage& picture, const DataGrid& grid,
                                  const LocalTable& table, std::string_view key)
{
    const int column = table.columnIndex(key);
    ASSERT_GE(column, 0) << key;
    ASSERT_TRUE(grid.columnVisible(key)) << key;
    const std::vector<std::size_t> rows = rowsInSight(grid);
    ASSERT_FALSE(rows.empty());
    for (const std::size_t shown : rows) {
        const auto state = static_cast<int>(table.number(grid.tableRowAt(shown), static_cast<std::size_t>(column)));
        const QImage icon = statusIcon(state).toImage();
        ASSERT_FALSE(icon.isNull()) << "state " << state << " of shown row " << shown;
        const QColor colour = commonestColour(icon);
        const int inIcon = pixelsNear(icon, icon.rect(), colour, 0);
        EXPECT_GE(pixelsNear(picture, cellIn(window, grid, shown, key), colour, 0), inIcon * 9 / 10)
            << "state " << state << " of shown row " << shown;
    }
}

} // namespace zelvan::testing
