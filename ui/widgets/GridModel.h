#pragma once
// Internal to DataGrid: the table model over the bound LocalTable.
#include "export/Sheet.h"
#include "remote/LocalTable.h"
#include "ui/widgets/DataGrid.h"

#include <QAbstractTableModel>
#include <QCollatorSortKey>
#include <QHash>
#include <QPixmap>

#include <cstdint>
#include <vector>

namespace zelvan::grid {

// The table row behind an index, through the proxy: what custom drawing and button clicks need.
inline constexpr int TableRowRole = Qt::UserRole + 1;

// The declared columns over the bound table. Column indexes of the table are looked up once per
// binding; a cell is read straight from the table's column storage.
class GridModel final : public QAbstractTableModel {
public:
    GridModel(const std::vector<GridColumn>& columns, QObject* parent);

    // Shows `table` (nullptr: nothing) in one reset.
    void reload(const LocalTable* table);
    // The bound table's cells changed: one change of every cell. False, and nothing done, when the
    // table's shape changed too, which needs a reload.
    bool refreshInPlace();

    const LocalTable* table() const noexcept { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Whether the cell has a value to show: bound, inside the table as it is now, and not null.
    bool readable(std::size_t row, int column) const;
    // The text a cell shows as text: numbers in their column's display format, dates in the locale's
    // short format; empty for a null or unbound cell.
    QString shownText(std::size_t row, int column) const;
    // The cell as a spreadsheet holds it: numbers as numbers, dates and texts as the shown text.
    SheetCell sheetCell(std::size_t row, int column) const;
    bool numericColumn(int column) const;
    double numberAt(std::size_t row, int column) const;
    bool bound(int column) const;
    // Order of two table rows by a column: nulls first, numbers as numbers, texts by the locale's
    // collation without regard to case.
    bool lessThan(std::size_t a, std::size_t b, int column) const;

private:
    struct Bound {
        int index = -1; // column of the table; -1 when the table has no such field
        FieldType type = FieldType::String;
        friend bool operator==(const Bound&, const Bound&) = default;
    };

    std::vector<Bound> mapping(const LocalTable* table) const;
    const Bound& boundAt(int column) const { return map_[static_cast<std::size_t>(column)]; }
    // The table column of a readable grid column.
    std::size_t tableColumn(int column) const { return static_cast<std::size_t>(boundAt(column).index); }
    std::int64_t wholeNumber(std::size_t row, int column) const;
    QPixmap icon(int column, std::int64_t value) const;
    // Collation keys of a text column, made once per sort rather than once per comparison.
    const std::vector<QCollatorSortKey>& sortKeys(int column) const;

    const std::vector<GridColumn>& columns_;
    const LocalTable* table_ = nullptr;
    std::vector<Bound> map_ = std::vector<Bound>(columns_.size());
    int rows_ = 0;
    mutable std::vector<QHash<qint64, QPixmap>> iconCache_;
    mutable int sortKeyColumn_ = -1;
    mutable std::vector<QCollatorSortKey> sortKeys_;
};

} // namespace zelvan::grid
