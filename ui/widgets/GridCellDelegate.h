#pragma once
// Internal to DataGrid: how the cell kinds are drawn and how button cells are clicked.
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/GridModel.h"

#include <QStyledItemDelegate>

#include <functional>
#include <vector>

namespace zelvan::grid {

// No cell is ever edited; the focused cell of the selected row is tinted instead of framed.
class GridCellDelegate final : public QStyledItemDelegate {
public:
    GridCellDelegate(const std::vector<GridColumn>& columns, const GridModel& model, QObject* parent);

    std::function<void(const QModelIndex&)> onButton;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    const GridColumn& columnOf(const QModelIndex& index) const;

    const std::vector<GridColumn>& columns_;
    const GridModel& model_;
};

} // namespace zelvan::grid
