/*
 * Presents a LocalTable as a flat Qt table whose columns are the declared GridColumns, not the
 * table's own. reload resolves each grid column's field to a table column index and type once.
 * Every cell read then goes through readable, which rechecks that index and type against the table
 * as it is now. data answers display text, check state, per-value icons and the table row for each
 * role. Sorting compares raw integers or reals, and compares texts through collation keys that are
 * built once per column and dropped on every reload or refresh. The model keeps a reference to the
 * columns vector and a pointer to the table, so both must outlive it.
 */
#include "ui/widgets/GridModel.h"

#include "ui/widgets/GridValueFormat.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelvan::grid {

// Keeps one icon cache per declared column. map_ starts with one unbound entry per column through
// its default initializer, which depends on columns_ being declared before it.
GridModel::GridModel(const std::vector<GridColumn>& columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(columns), iconCache_(columns.size())
{
}

void GridModel::reload(const LocalTable* table)
{
    beginResetModel();
    table_ = table;
    map_ = mapping(table);
    // The row count is capped at INT_MAX because Qt models count rows in int; rows beyond the cap
    // are not shown.
    rows_ = table ? static_cast<int>(std::min<std::size_t>(table->rowCount(), std::numeric_limits<int>::max())) : 0;
    // The cached sort keys belong to the old table, so they are dropped.
    sortKeyColumn_ = -1;
    endResetModel();
}

bool GridModel::refreshInPlace()
{
    // Refreshes in place only if the same fields still resolve to the same indexes and types and
    // the row count is unchanged. Otherwise it returns false, and the caller has to reload.
    if (!table_ || mapping(table_) != map_ || static_cast<std::size_t>(rows_) != table_->rowCount())
        return false;
    sortKeyColumn_ = -1;
    // An empty table emits nothing, since index(-1, …) would be invalid.
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
    return true;
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    // Cells are never editable, and checkbox cells lack ItemIsUserCheckable, so their state only
    // reflects the data.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return columns_[static_cast<std::size_t>(section)].caption;
    return {};
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    // checkIndex with IndexIsValid keeps row and column in range, so the casts and the columns_
    // lookup below stay within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const std::size_t row = static_cast<std::size_t>(index.row());
    const int column = index.column();
    const GridColumn& c = columns_[static_cast<std::size_t>(column)];
    switch (role) {
    case Qt::DisplayRole:
        switch (c.kind) {
        case CellKind::Text:
        case CellKind::WrappedText: return shownText(row, column);
        // A button cell shows its column's caption as its label in every row.
        case CellKind::Button: return c.caption;
        default: return {};
        }
    case Qt::TextAlignmentRole: return static_cast<int>(c.alignment);
    case Qt::CheckStateRole:
        if (c.kind != CellKind::CheckBox)
            return {};
        // Only a value that rounds to 1 is checked. Null, 0, 2 and -1 all show unchecked.
        return static_cast<int>(wholeNumber(row, column) == 1 ? Qt::Checked : Qt::Unchecked);
    case Qt::DecorationRole:
        // Null and unbound cells get no icon, rather than the icon for 0 that wholeNumber would
        // give them.
        if (c.kind != CellKind::IconByValue || !c.icon || !readable(row, column))
            return {};
        // A null pixmap from the column's icon function means that value has no decoration.
        if (const QPixmap picture = icon(column, wholeNumber(row, column)); !picture.isNull())
            return picture;
        return {};
    // Model rows map one to one onto table rows, so the index row is the table row.
    case TableRowRole: return static_cast<qulonglong>(row);
    default: return {};
    }
}

bool GridModel::readable(std::size_t row, int column) const
{
    const Bound& b = boundAt(column);
    // Rows beyond the table's current size are rejected, so a table that shrank without a reload
    // reads as empty rather than past its end.
    if (b.index < 0 || !table_ || row >= table_->rowCount())
        return false;
    const auto c = static_cast<std::size_t>(b.index);
    // A table redefined without refresh() is read only where its column kept its type.
    return c < table_->columnCount() && table_->columns()[c].type == b.type && !table_->isNull(row, c);
}

QString GridModel::shownText(std::size_t row, int column) const
{
    if (!readable(row, column))
        return {};
    return cellText(*table_, row, tableColumn(column));
}

SheetCell GridModel::sheetCell(std::size_t row, int column) const
{
    if (!readable(row, column))
        return std::monostate{};
    const FieldType type = boundAt(column).type;
    // Dates are numeric in storage but go out as their shown text.
    if (isNumeric(type) && !isDate(type))
        return table_->number(row, tableColumn(column));
    if (type == FieldType::Blob)
        return std::monostate{};
    return shownText(row, column);
}

bool GridModel::numericColumn(int column) const
{
    const Bound& b = boundAt(column);
    return b.index >= 0 && isNumeric(b.type);
}

double GridModel::numberAt(std::size_t row, int column) const
{
    // Null and unbound cells count as 0.
    return readable(row, column) ? table_->number(row, tableColumn(column)) : 0.0;
}

bool GridModel::bound(int column) const
{
    return boundAt(column).index >= 0;
}

bool GridModel::lessThan(std::size_t a, std::size_t b, int column) const
{
    const bool hasA = readable(a, column);
    const bool hasB = readable(b, column);
    // Unreadable cells sort before values. An unreadable a against a readable b is less, and two
    // unreadable cells are equal, with neither less than the other.
    if (!hasA || !hasB)
        return !hasA && hasB;
    const std::size_t col = tableColumn(column);
    // Integer and real storage compare as numbers. Bytes storage falls through to collation keys
    // of the shown text, and blobs, whose shown text is empty, compare equal.
    switch (storageOf(boundAt(column).type)) {
    case Storage::Integer: return table_->integer(a, col) < table_->integer(b, col);
    case Storage::Real: return table_->real(a, col) < table_->real(b, col);
    case Storage::Bytes: break;
    }
    // The keys are indexed by table row and are built for the whole column on the first comparison
    // of a sort. Sorting n rows therefore makes n keys instead of two per comparison.
    const std::vector<QCollatorSortKey>& keys = sortKeys(column);
    return keys[a].compare(keys[b]) < 0;
}

// A grid column with an empty field name, or with a field the table lacks, stays at index -1 and
// shows nothing.
std::vector<GridModel::Bound> GridModel::mapping(const LocalTable* table) const
{
    std::vector<Bound> map(columns_.size());
    if (!table)
        return map;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].field.empty())
            continue;
        const int col = table->columnIndex(columns_[i].field);
        if (col >= 0)
            map[i] = {col, table->columns()[static_cast<std::size_t>(col)].type};
    }
    return map;
}

std::int64_t GridModel::wholeNumber(std::size_t row, int column) const
{
    if (!readable(row, column))
        return 0;
    // llround rounds halves away from zero: 0.5 gives 1 and -0.5 gives -1.
    return static_cast<std::int64_t>(std::llround(numberAt(row, column)));
}

QPixmap GridModel::icon(int column, std::int64_t value) const
{
    // Each distinct value's pixmap is made once per column and kept for the model's lifetime;
    // reload does not clear the cache.
    QHash<qint64, QPixmap>& cache = iconCache_[static_cast<std::size_t>(column)];
    auto it = cache.constFind(value);
    if (it == cache.constEnd())
        it = cache.insert(value, columns_[static_cast<std::size_t>(column)].icon(value));
    return *it;
}

const std::vector<QCollatorSortKey>& GridModel::sortKeys(int column) const
{
    // Only one column's keys are held at a time, so sorting by another column rebuilds them.
    // reload and refreshInPlace reset sortKeyColumn_, so changed texts are never compared through
    // old keys.
    if (sortKeyColumn_ != column) {
        const QCollator collator = textCollator();
        sortKeys_.clear();
        sortKeys_.reserve(static_cast<std::size_t>(rows_));
        for (std::size_t row = 0; row < static_cast<std::size_t>(rows_); ++row)
            sortKeys_.push_back(collator.sortKey(shownText(row, column)));
        sortKeyColumn_ = column;
    }
    return sortKeys_;
}

} // namespace zelvan::grid
