#pragma once
// Internal to DataGrid: sorting by a column and the value-list filters of the headers.
#include "ui/widgets/GridModel.h"

#include <QSet>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <vector>

namespace zelvan::grid {

class GridSortFilter final : public QSortFilterProxyModel {
public:
    GridSortFilter(const GridModel& model, std::size_t columns, QObject* parent);

    const QSet<QString>& filter(int column) const { return filters_[static_cast<std::size_t>(column)]; }
    // A filter change is one layout change: rows dropped or brought back one range at a time cost
    // time in proportion to the square of the rows when they alternate.
    void setFilter(int column, QSet<QString> accepted);
    void clearFilters();
    bool filtered() const;

    // The values a column's filter list offers: the shown texts of the rows the other columns'
    // filters let through, each once, in the column's order.
    QStringList filterValues(int column) const;

    // The table row of a shown row; LocalTable::NoRow when there is no such row.
    std::size_t tableRow(int shownRow) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    // Whether a table row passes every filter but that of `except` (-1: every filter).
    bool accepts(std::size_t row, int except) const;

    const GridModel& model_;
    std::vector<QSet<QString>> filters_; // empty: no filter on the column
};

} // namespace zelvan::grid
