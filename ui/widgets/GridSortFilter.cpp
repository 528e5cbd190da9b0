/*
 * A proxy over GridModel that hides rows failing per-column value lists and sorts through
 * GridModel::lessThan. A column's filter is a set of accepted shown texts, and an empty set means
 * no filter. A row passes when its shown text is in every non-empty set. Each filter change calls
 * invalidate, which refilters every row and sorts again. filterValues builds one column's choices
 * by applying only the other columns' filters, so its list still offers the values its own filter
 * hides.
 */
#include "ui/widgets/GridSortFilter.h"

#include "ui/widgets/GridValueFormat.h"

#include <algorithm>
#include <utility>

namespace zelvan::grid {

GridSortFilter::GridSortFilter(const GridModel& model, std::size_t columns, QObject* parent)
    : QSortFilterProxyModel(parent), model_(model), filters_(columns)
{
}

void GridSortFilter::setFilter(int column, QSet<QString> accepted)
{
    filters_[static_cast<std::size_t>(column)] = std::move(accepted);
    invalidate();
}

void GridSortFilter::clearFilters()
{
    for (QSet<QString>& f : filters_)
        f.clear();
    invalidate();
}

bool GridSortFilter::filtered() const
{
    return std::any_of(filters_.begin(), filters_.end(), [](const QSet<QString>& f) { return !f.isEmpty(); });
}

QStringList GridSortFilter::filterValues(int column) const
{
    // With no table there are no choices.
    if (!model_.table())
        return {};
    struct Value {
        QString text;
        std::size_t row;
    };
    std::vector<Value> values;
    QSet<QString> seen;
    const auto rows = static_cast<std::size_t>(model_.rowCount());
    // Scans source rows rather than shown rows, so the column's own filter does not narrow its own
    // list. The first row with each text is kept as the row that text sorts by.
    for (std::size_t row = 0; row < rows; ++row) {
        if (!accepts(row, column))
            continue;
        QString text = model_.shownText(row, column);
        if (!seen.contains(text)) {
            seen.insert(text);
            values.push_back({std::move(text), row});
        }
    }
    // Numeric columns order by value through each text's first row, so "9" comes before "10", and
    // null cells, whose text is empty, come first. Text columns order by collation. The stable
    // sort keeps scan order among equal values.
    if (model_.numericColumn(column)) {
        std::stable_sort(values.begin(), values.end(),
                         [&](const Value& a, const Value& b) { return model_.lessThan(a.row, b.row, column); });
    } else {
        const QCollator collator = textCollator();
        std::stable_sort(values.begin(), values.end(),
                         [&](const Value& a, const Value& b) { return collator.compare(a.text, b.text) < 0; });
    }
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(values.size()));
    for (Value& v : values)
        texts << std::move(v.text);
    return texts;
}

std::size_t GridSortFilter::tableRow(int shownRow) const
{
    const QModelIndex source = mapToSource(index(shownRow, 0));
    // A shown row out of range gives an invalid proxy index and so NoRow.
    return source.isValid() ? static_cast<std::size_t>(source.row()) : LocalTable::NoRow;
}

bool GridSortFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    // Passing -1 skips no column, so every filter applies.
    return accepts(static_cast<std::size_t>(sourceRow), -1);
}

bool GridSortFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Uses the column of the left index; during a sort, both indexes come from the sort column.
    return model_.lessThan(static_cast<std::size_t>(left.row()), static_cast<std::size_t>(right.row()), left.column());
}

bool GridSortFilter::accepts(std::size_t row, int except) const
{
    for (std::size_t c = 0; c < filters_.size(); ++c) {
        const int column = static_cast<int>(c);
        // Each filtered column formats one shownText per row, so a filter pass formats rows ×
        // filtered columns texts.
        if (column != except && !filters_[c].isEmpty() && !filters_[c].contains(model_.shownText(row, column)))
            return false;
    }
    return true;
}

} // namespace zelvan::grid
