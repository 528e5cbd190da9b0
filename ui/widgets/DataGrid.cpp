/*
 * Implements the read-only data grid by stacking a GridModel over the bound LocalTable, a
 * GridSortFilter proxy over that model, and a GridView (with GridHeader and GridCellDelegate) over
 * the proxy, plus a GridFooter that reads the view, model and proxy. Rows therefore travel table →
 * model → proxy → view, and shown rows are mapped back to table rows through the proxy. Shared
 * state lives in Impl, which every widget callback reaches through a raw pointer. For that reason
 * the destructor tears the widgets down before Impl goes. Detaching reloads the model with no
 * table and remembers the focused table row, and attaching reloads it and refocuses that row. The
 * file ends with the "Excel Kaydet" export, which asks for a path through a replaceable asker.
 */
#include "ui/widgets/DataGrid.h"

#include "export/Workbook.h"
#include "ui/widgets/ColumnFitting.h"
#include "ui/widgets/GridCellDelegate.h"
#include "ui/widgets/GridColumnChooser.h"
#include "ui/widgets/GridFilterList.h"
#include "ui/widgets/GridFooter.h"
#include "ui/widgets/GridHeader.h"
#include "ui/widgets/GridModel.h"
#include "ui/widgets/GridSortFilter.h"
#include "ui/widgets/GridValueFormat.h"
#include "ui/widgets/GridView.h"
#include "workstation/Folders.h"
#include "workstation/MessageDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zelvan {

using grid::GridCellDelegate;
using grid::GridFooter;
using grid::GridHeader;
using grid::GridModel;
using grid::GridSortFilter;
using grid::GridView;

// Private state of one grid. Lambdas installed on the header, delegate, view and signals capture a
// plain Impl*, so Impl must outlive every one of those widgets.
struct DataGrid::Impl {
    DataGrid* q;
    // columns, keys and offered are parallel vectors indexed by logical column, which is also the
    // model's column number.
    std::vector<GridColumn> columns;
    std::vector<std::string> keys;
    // Whether the column chooser lists the column. This is independent of whether the column is
    // currently hidden.
    std::vector<bool> offered;

    const LocalTable* table = nullptr;
    bool attached = false;
    std::size_t keptRow = LocalTable::NoRow; // the focused table row when the grid was detached
    // The last row sent through focusedRowChanged, used to suppress repeats. It starts at NoRow,
    // so focusing a row for the first time emits.
    std::size_t reportedRow = LocalTable::NoRow;
    // Key of the last focused column. It keeps the focused column across model resets, when the
    // view has no current index.
    std::string focusedKey;
    // True while the model is being reloaded, so reset signals neither set focus nor report it
    // halfway through.
    bool resetting = false;
    bool sorting = true;

    GridModel* model = nullptr;
    GridSortFilter* proxy = nullptr;
    GridView* view = nullptr;
    GridHeader* header = nullptr;
    GridCellDelegate* delegate = nullptr;
    GridFooter* footer = nullptr;
    QPointer<QMenu> contextMenu;

    // A column's key is its explicit key or else its field; a column with field "Tutar" and no key
    // is addressed as "Tutar". Only Shown and Hidden columns start out offered to the chooser.
    Impl(DataGrid* owner, std::vector<GridColumn> declared) : q(owner), columns(std::move(declared))
    {
        for (const GridColumn& c : columns) {
            keys.push_back(c.key.empty() ? c.field : c.key);
            offered.push_back(c.visibility == ColumnVisibility::Shown || c.visibility == ColumnVisibility::Hidden);
        }
    }

    // Strict lookup for the public accessors: an unknown key throws std::invalid_argument instead
    // of yielding -1 the way columnIndex does.
    int requireColumn(std::string_view key) const
    {
        const int index = q->columnIndex(key);
        if (index < 0)
            throw std::invalid_argument("no grid column " + std::string(key));
        return index;
    }

    // Logical indexes in logical order, not in the order the user may have dragged the headers
    // into.
    std::vector<int> visibleColumns() const
    {
        std::vector<int> visible;
        for (int i = 0; i < static_cast<int>(columns.size()); ++i)
            if (!view->isColumnHidden(i))
                visible.push_back(i);
        return visible;
    }

    // The least width of a column: its caption's longest word beside the filter button, and an amount
    // (a right-aligned column) whole.
    int leastWidth(int column) const
    {
        int width = header->readableWidth(column);
        if (columns[static_cast<std::size_t>(column)].alignment & Qt::AlignRight || holdsDates(column)) {
            // sizeHintForColumn is protected in QTableView but public in QAbstractItemView, so the
            // call goes through the base; it still dispatches virtually.
            width = std::max(width, static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column));
            // The footer text must fit as well, with 12 pixels added to its measured width.
            width = std::max(width, footer->fontMetrics().horizontalAdvance(footer->text(column)) + 12);
        }
        return width;
    }

    // Dates, like amounts, are read whole or not at all.
    bool holdsDates(int column) const
    {
        // While detached or unbound there is no table to inspect, so no column counts as a date
        // column.
        const LocalTable* shown = attached ? model->table() : nullptr;
        if (!shown)
            return false;
        // A field the table lacks gives -1 and therefore no date treatment.
        const int field = shown->columnIndex(columns[static_cast<std::size_t>(column)].field);
        return field >= 0 && grid::isDate(shown->columns()[static_cast<std::size_t>(field)].type);
    }

    // Walks the visual order so moved sections count. It returns -1 only when there are no
    // columns, and falls back to 0 when every column is hidden.
    int firstVisibleColumn() const
    {
        for (int visual = 0; visual < header->count(); ++visual)
            if (const int logical = header->logicalIndex(visual); !header->isSectionHidden(logical))
                return logical;
        return columns.empty() ? -1 : 0;
    }

    // Order of preference: the view's current column, then the remembered key, then the first
    // visible column.
    int focusedColumnIndex() const
    {
        const QModelIndex current = view->currentIndex();
        if (current.isValid())
            return current.column();
        const int byKey = q->columnIndex(focusedKey);
        return byKey >= 0 ? byKey : firstVisibleColumn();
    }

    void focusShownRow(int shownRow, int column)
    {
        // Clamping -1 to 0 keeps the index usable for a grid with no columns.
        const QModelIndex target = proxy->index(shownRow, std::max(column, 0));
        view->setCurrentIndex(target);
        view->scrollTo(target);
    }

    // Every grid with rows has a focused row; the focused row is always the selected one.
    void ensureFocus()
    {
        // With no current index, shown row 0 is focused if there are rows. With a current index
        // that has lost its selection, its whole row is reselected.
        const QModelIndex current = view->currentIndex();
        if (!current.isValid()) {
            if (proxy->rowCount() > 0)
                focusShownRow(0, focusedColumnIndex());
        } else if (!view->selectionModel()->isRowSelected(current.row(), {})) {
            view->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        // Always called; reportFocus emits only when the row actually differs.
        reportFocus();
    }

    void reportFocus()
    {
        // For example, when the focused row goes from table row 5 to no row, NoRow is emitted once
        // and repeated calls stay silent.
        const std::size_t row = q->focusedTableRow();
        if (row != reportedRow) {
            reportedRow = row;
            emit q->focusedRowChanged(row);
        }
    }

    // Runs after any change of the proxy's row set. During a reload only the footer is
    // invalidated, because showTable sets focus afterwards.
    void shownRowsChanged()
    {
        footer->invalidate();
        if (!resetting)
            ensureFocus();
    }

    void showTable(const LocalTable* shown, std::size_t keep)
    {
        {
            // The guard puts resetting back to its prior value when the scope ends, even if reload
            // throws.
            QScopedValueRollback guard(resetting, true);
            model->reload(shown);
        }
        const int column = focusedColumnIndex();
        // The kept row must still exist in the reloaded table. If it has 10 rows, row 7 qualifies
        // and row 12 does not.
        if (keep != LocalTable::NoRow && keep < static_cast<std::size_t>(model->rowCount())) {
            const QModelIndex target = proxy->mapFromSource(model->index(static_cast<int>(keep), std::max(column, 0)));
            // A kept row that the filters hide maps to an invalid index. ensureFocus then falls
            // back to shown row 0.
            if (target.isValid())
                focusShownRow(target.row(), column);
        }
        ensureFocus();
        footer->invalidate();
    }

    void sortBy(int logical)
    {
        // Does nothing when sorting is switched off or the model reports the column as not bound.
        if (!sorting || !model->bound(logical))
            return;
        // A click on the column already sorted ascending flips it to descending. Any other click
        // sorts ascending: clicking column 2 gives asc, desc, asc, and then clicking column 3
        // gives asc.
        const Qt::SortOrder order = proxy->sortColumn() == logical && proxy->sortOrder() == Qt::AscendingOrder
            ? Qt::DescendingOrder
            : Qt::AscendingOrder;
        proxy->sort(logical, order);
        header->setSortIndicator(logical, order);
        // Keeps the focused row in sight after the rows move.
        if (view->currentIndex().isValid())
            view->scrollTo(view->currentIndex());
    }

    void openFilterList(int logical)
    {
        // The key is copied into the callback so it stays valid after this function returns.
        const std::string key = keys[static_cast<std::size_t>(logical)];
        // The list opens under the clicked section's left edge, at the bottom of the header, and
        // is given the section's width.
        const QPoint at = header->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(logical), header->height()));
        grid::openFilterList(q, at, header->sectionSize(logical), q->filterValues(key), proxy->filter(logical),
                             [this, key](const QStringList& chosen) { q->setFilter(key, chosen); });
    }

    void showChooserAt(QPoint global)
    {
        std::vector<grid::ChooserEntry> entries;
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (offered[i])
                entries.push_back({grid::chooserLabel(columns[i], keys[i]), keys[i], !view->isColumnHidden(static_cast<int>(i))});
        grid::openColumnChooser(q, global, entries, [this](const std::string& key, bool shown) { q->setColumnVisible(key, shown); });
    }
};

DataGrid::DataGrid(std::vector<GridColumn> columns, QWidget* parent)
    : QWidget(parent), d(std::make_unique<Impl>(this, std::move(columns)))
{
    // The model and proxy are children of this widget, while the header and delegate are children
    // of the view. The header is installed before setModel so it receives the proxy.
    d->model = new GridModel(d->columns, this);
    d->proxy = new GridSortFilter(*d->model, d->columns.size(), this);
    d->proxy->setSourceModel(d->model);

    d->view = new GridView(this);
    d->header = new GridHeader(d->view);
    d->view->setHorizontalHeader(d->header);
    d->delegate = new GridCellDelegate(d->columns, *d->model, d->view);
    d->view->setItemDelegate(d->delegate);
    d->view->setModel(d->proxy);
    d->view->verticalHeader()->hide();
    // Fixed row heights. The minimum of 1 lets setRowHeight's floor of 1 pixel take effect.
    d->view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    d->view->verticalHeader()->setMinimumSectionSize(1);
    d->view->setSelectionBehavior(QAbstractItemView::SelectRows);
    d->view->setSelectionMode(QAbstractItemView::SingleSelection);
    d->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->view->setTabKeyNavigation(false);
    d->view->setWordWrap(false);
    d->view->setAlternatingRowColors(true);
    d->view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    d->header->setSectionsMovable(true);
    d->header->setSectionsClickable(true);
    d->header->setHighlightSections(false);
    d->header->setStretchLastSection(false);
    d->header->setSortIndicatorShown(true);
    // Starts with no sort arrow, so rows first appear in table order.
    d->header->setSortIndicator(-1, Qt::AscendingOrder);
    d->header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    d->header->setContextMenuPolicy(Qt::CustomContextMenu);
    d->view->setContextMenuPolicy(Qt::CustomContextMenu);
    setFocusProxy(d->view);

    d->footer = new GridFooter(d->columns, *d->view, *d->model, *d->proxy, this);
    d->footer->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->view);
    layout->addWidget(d->footer);

    for (std::size_t i = 0; i < d->columns.size(); ++i) {
        const ColumnVisibility v = d->columns[i].visibility;
        // Both hidden kinds start hidden, and only Hidden is later offered in the chooser.
        d->view->setColumnHidden(static_cast<int>(i), v == ColumnVisibility::Hidden || v == ColumnVisibility::HiddenNotOffered);
    }

    // Safe to capture for the widget's lifetime because the destructor deletes every widget
    // holding these lambdas before d is released.
    Impl* impl = d.get();
    // Only columns bound to a table field get a filter button.
    d->header->filterable = [impl](int logical) { return !impl->columns[static_cast<std::size_t>(logical)].field.empty(); };
    d->header->filterActive = [impl](int logical) { return !impl->proxy->filter(logical).isEmpty(); };
    d->header->onFilterButton = [impl](int logical) { impl->openFilterList(logical); };
    d->delegate->onButton = [impl](const QModelIndex& index) {
        // TableRowRole gives the table row behind the clicked shown row, so the signal carries
        // table indexes rather than view rows.
        emit impl->q->buttonClicked(index.data(grid::TableRowRole).toULongLong(),
                                    impl->keys[static_cast<std::size_t>(index.column())]);
    };
    d->view->search = [impl](const QString& prefix) { return impl->q->searchFocusedColumn(prefix); };
    d->view->enter = [impl] {
        // Emits only when the current row maps to a table row.
        if (const std::size_t row = impl->proxy->tableRow(impl->view->currentIndex().row()); row != LocalTable::NoRow)
            emit impl->q->rowEntered(row);
    };

    connect(d->header, &QHeaderView::sectionClicked, this, [impl](int logical) { impl->sortBy(logical); });
    connect(d->header, &QWidget::customContextMenuRequested, this,
            [impl](QPoint pos) { impl->showChooserAt(impl->header->mapToGlobal(pos)); });
    connect(d->view, &QWidget::customContextMenuRequested, this, [impl](QPoint pos) {
        if (impl->contextMenu)
            impl->contextMenu->popup(impl->view->viewport()->mapToGlobal(pos));
    });
    connect(d->view, &QAbstractItemView::doubleClicked, this, [impl](const QModelIndex& index) {
        if (const std::size_t row = impl->proxy->tableRow(index.row()); row != LocalTable::NoRow)
            emit impl->q->rowDoubleClicked(row);
    });
    connect(d->view, &QAbstractItemView::clicked, this, [impl](const QModelIndex& index) {
        const auto column = static_cast<std::size_t>(index.column());
        // Clicks outside check-box columns are ignored. For check boxes the grid only emits and
        // never changes the value.
        if (column >= impl->columns.size() || impl->columns[column].kind != CellKind::CheckBox)
            return;
        if (const std::size_t row = impl->proxy->tableRow(index.row()); row != LocalTable::NoRow)
            emit impl->q->checkBoxClicked(row, impl->keys[column]);
    });
    connect(d->view->selectionModel(), &QItemSelectionModel::currentChanged, this, [impl](const QModelIndex& current) {
        // Remembers the column so focusedColumnIndex still knows it after a reset clears the
        // current index.
        if (current.isValid())
            impl->focusedKey = impl->keys[static_cast<std::size_t>(current.column())];
        if (!impl->resetting)
            impl->reportFocus();
    });
    auto rowsChanged = [impl] { impl->shownRowsChanged(); };
    connect(d->proxy, &QAbstractItemModel::modelReset, this, rowsChanged);
    connect(d->proxy, &QAbstractItemModel::layoutChanged, this, rowsChanged);
    connect(d->proxy, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(d->proxy, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(d->proxy, &QAbstractItemModel::dataChanged, this, [impl] { impl->footer->invalidate(); });
    // Header geometry and horizontal scrolling move the columns, so the footer repaints to keep
    // its texts under them.
    auto repaintFooter = [impl] { impl->footer->update(); };
    connect(d->header, &QHeaderView::sectionResized, d->footer, repaintFooter);
    connect(d->header, &QHeaderView::sectionMoved, d->footer, repaintFooter);
    connect(d->header, &QHeaderView::geometriesChanged, d->footer, repaintFooter);
    connect(d->view->horizontalScrollBar(), &QScrollBar::valueChanged, d->footer, repaintFooter);

    // The default row height is the font height plus 8 pixels.
    setRowHeight(fontMetrics().height() + 8);
}

DataGrid::~DataGrid()
{
    // Everything that calls back into d goes while d still exists: the view with its header and
    // delegate, the footer, then the proxy before its source.
    delete d->view;
    // The explicit deletes matter because d is destroyed after this body but before QWidget
    // deletes its children. Left to QWidget, the model, proxy and footer would outlive Impl.
    delete d->footer;
    delete d->proxy;
    delete d->model;
}

void DataGrid::setTable(const LocalTable* table)
{
    // A null table unbinds and clears keptRow, so a later attach() does nothing.
    d->table = table;
    if (table) {
        attach();
    } else {
        d->attached = false;
        d->keptRow = LocalTable::NoRow;
        d->showTable(nullptr, LocalTable::NoRow);
    }
}

void DataGrid::detach()
{
    // Already detached: returning early keeps keptRow from being overwritten by NoRow from the
    // empty view.
    if (!d->attached)
        return;
    d->keptRow = focusedTableRow();
    d->attached = false;
    d->showTable(nullptr, LocalTable::NoRow);
}

void DataGrid::attach()
{
    if (!d->table)
        return;
    // Attaching while already attached acts as a reload that keeps the current focused row. Coming
    // from detached, the row remembered by detach is used.
    const std::size_t keep = d->attached ? focusedTableRow() : d->keptRow;
    d->attached = true;
    d->showTable(d->table, keep);
}

bool DataGrid::attached() const noexcept
{
    return d->attached;
}

void DataGrid::refresh()
{
    if (!d->attached)
        return;
    // When the model cannot refresh in place, a full reload runs and keeps the focused table row.
    if (!d->model->refreshInPlace())
        d->showTable(d->table, focusedTableRow());
    else
        d->ensureFocus();
    d->footer->invalidate();
    d->view->viewport()->update();
}

const std::vector<GridColumn>& DataGrid::columns() const noexcept
{
    return d->columns;
}

int DataGrid::columnIndex(std::string_view key) const
{
    // Linear search; with duplicate keys the first column wins.
    const auto it = std::find(d->keys.begin(), d->keys.end(), key);
    return it == d->keys.end() ? -1 : static_cast<int>(it - d->keys.begin());
}

void DataGrid::setColumnVisible(std::string_view key, bool visible)
{
    d->view->setColumnHidden(d->requireColumn(key), !visible);
    // The footer repaints because its cells follow the visible columns.
    d->footer->update();
}

bool DataGrid::columnVisible(std::string_view key) const
{
    return !d->view->isColumnHidden(d->requireColumn(key));
}

void DataGrid::setColumnOffered(std::string_view key, bool offered)
{
    // Changes only what the chooser lists, never whether the column is shown.
    d->offered[static_cast<std::size_t>(d->requireColumn(key))] = offered;
}

bool DataGrid::columnOffered(std::string_view key) const
{
    return d->offered[static_cast<std::size_t>(d->requireColumn(key))];
}

QStringList DataGrid::chooserCaptions() const
{
    QStringList captions;
    for (std::size_t i = 0; i < d->columns.size(); ++i)
        if (d->offered[i])
            captions << grid::chooserLabel(d->columns[i], d->keys[i]);
    return captions;
}

void DataGrid::showColumnChooser()
{
    // Opens at the header's bottom-left corner.
    d->showChooserAt(d->header->mapToGlobal(QPoint(0, d->header->height())));
}

void DataGrid::setColumnWidth(std::string_view key, int width)
{
    d->view->setColumnWidth(d->requireColumn(key), width);
}

int DataGrid::columnWidth(std::string_view key) const
{
    return d->view->columnWidth(d->requireColumn(key));
}

void DataGrid::setRowHeight(int pixels)
{
    // Values below 1 are raised to 1.
    d->view->verticalHeader()->setDefaultSectionSize(std::max(pixels, 1));
}

int DataGrid::rowHeight() const
{
    return d->view->verticalHeader()->defaultSectionSize();
}

void DataGrid::setHeaderHeight(int pixels)
{
    d->header->setHeight(std::max(pixels, 1));
}

int DataGrid::headerHeight() const
{
    return d->header->sizeHint().height();
}

void DataGrid::keepRowsInSight(int rows)
{
    QTableView& view = *d->view;
    // Minimum height is header + rows × row height + both frame widths + the scroll bar's height.
    // With a header of 25, 5 rows of 24, a frame of 1 and a bar of 17 that gives 25 + 120 + 2 + 17
    // = 164.
    view.setMinimumHeight(headerHeight() + rows * rowHeight() + 2 * view.frameWidth()
                          + view.horizontalScrollBar()->sizeHint().height());
}

int DataGrid::viewportWidth() const
{
    return d->view->viewport()->width();
}

void DataGrid::fitByWeight(double availableWidth)
{
    const std::vector<int> visible = d->visibleColumns();
    std::vector<int> weights;
    for (int column : visible)
        weights.push_back(d->columns[static_cast<std::size_t>(column)].weight);
    // No share is so narrow that its caption is cut inside a word, or an amount cut at all: what such a
    // column needs more is taken from the columns with room to spare.
    std::vector<int> least;
    for (int column : visible)
        least.push_back(d->leastWidth(column));
    const std::vector<int> widths =
        giveWay(widthsByWeight(weights, availableWidth), least, static_cast<int>(availableWidth));
    // Updates are paused so the view repaints once rather than once per column.
    d->view->setUpdatesEnabled(false);
    for (std::size_t i = 0; i < visible.size(); ++i)
        d->view->setColumnWidth(visible[i], widths[i]);
    d->view->setUpdatesEnabled(true);
}

void DataGrid::fitWithin(int availableWidth, const std::vector<std::string_view>& keep)
{
    const std::vector<int> visible = d->visibleColumns();
    std::vector<int> widths;
    std::vector<int> least;
    for (int column : visible) {
        const int width = d->view->columnWidth(column);
        const bool kept = std::find(keep.begin(), keep.end(), d->keys[static_cast<std::size_t>(column)]) != keep.end();
        widths.push_back(width);
        // A kept column's least width is its current width, so giveWay cannot narrow it. Others
        // may shrink only to their readable width, never below it and never asked to grow: a
        // column 80 wide whose leastWidth is 120 has a least of 80.
        least.push_back(kept ? width : std::min(width, d->leastWidth(column)));
    }
    const std::vector<int> fitted = giveWay(std::move(widths), least, availableWidth);
    d->view->setUpdatesEnabled(false);
    for (std::size_t i = 0; i < visible.size(); ++i)
        d->view->setColumnWidth(visible[i], fitted[i]);
    d->view->setUpdatesEnabled(true);
}

void DataGrid::bestFit()
{
    d->view->setUpdatesEnabled(false);
    // Hidden columns keep their widths.
    for (int column : d->visibleColumns())
        d->view->resizeColumnToContents(column);
    d->view->setUpdatesEnabled(true);
}

void DataGrid::setSorting(bool enabled)
{
    d->sorting = enabled;
    d->header->setSortIndicatorShown(enabled);
    if (!enabled) {
        // For a sort-filter proxy, sorting by column -1 returns the rows to the source model's
        // order.
        d->proxy->sort(-1);
        d->header->setSortIndicator(-1, Qt::AscendingOrder);
    }
}

bool DataGrid::sorting() const noexcept
{
    return d->sorting;
}

QString DataGrid::cellText(std::size_t tableRow, std::string_view key) const
{
    // The key is checked first, so an unknown key throws even while detached.
    const int column = d->requireColumn(key);
    if (!d->attached || tableRow >= static_cast<std::size_t>(d->model->rowCount()))
        return {};
    return d->model->shownText(tableRow, column);
}

std::size_t DataGrid::shownRowCount() const
{
    return static_cast<std::size_t>(d->proxy->rowCount());
}

std::size_t DataGrid::tableRowAt(std::size_t shownRow) const
{
    // An out-of-range shown row gives NoRow rather than reaching the proxy.
    if (shownRow >= shownRowCount())
        return LocalTable::NoRow;
    return d->proxy->tableRow(static_cast<int>(shownRow));
}

std::size_t DataGrid::focusedTableRow() const
{
    const QModelIndex current = d->view->currentIndex();
    return current.isValid() ? d->proxy->tableRow(current.row()) : LocalTable::NoRow;
}

void DataGrid::setFocusedTableRow(std::size_t row)
{
    // Out-of-range rows are ignored. A row hidden by filters maps to an invalid index and leaves
    // the focus unchanged.
    if (row >= static_cast<std::size_t>(d->model->rowCount()))
        return;
    const QModelIndex target = d->proxy->mapFromSource(d->model->index(static_cast<int>(row), 0));
    if (target.isValid())
        d->focusShownRow(target.row(), d->focusedColumnIndex());
}

std::string DataGrid::focusedColumn() const
{
    const int column = d->focusedColumnIndex();
    return column >= 0 ? d->keys[static_cast<std::size_t>(column)] : std::string();
}

void DataGrid::setFocusedColumn(std::string_view key)
{
    const int column = d->requireColumn(key);
    // Stored even with no focused row, so the column is used when focus next lands.
    d->focusedKey = std::string(key);
    const QModelIndex current = d->view->currentIndex();
    if (current.isValid())
        d->focusShownRow(current.row(), column);
}

QStringList DataGrid::filterValues(std::string_view key) const
{
    return d->proxy->filterValues(d->requireColumn(key));
}

void DataGrid::setFilter(std::string_view key, const QStringList& accepted)
{
    const int column = d->requireColumn(key);
    // An empty set means no filter. The header repaints so the filter button's active look follows
    // the filter.
    d->proxy->setFilter(column, QSet<QString>(accepted.begin(), accepted.end()));
    d->header->viewport()->update();
}

void DataGrid::clearFilters()
{
    d->proxy->clearFilters();
    d->header->viewport()->update();
}

bool DataGrid::filtered() const
{
    return d->proxy->filtered();
}

void DataGrid::setHeaderFilters(bool shown)
{
    // Hiding the buttons first clears the filters, so no filter stays active that the user could
    // no longer see or remove.
    if (!shown)
        clearFilters();
    d->header->setFilterButtons(shown);
}

bool DataGrid::searchFocusedColumn(const QString& prefix)
{
    const int rows = d->proxy->rowCount();
    const int column = d->focusedColumnIndex();
    if (prefix.isEmpty() || rows == 0 || column < 0)
        return false;
    const QLocale locale;
    const QString wanted = locale.toUpper(prefix);
    // The search starts at the focused row itself, so retyping a prefix that already matches stays
    // put.
    const int start = std::max(d->view->currentIndex().row(), 0);
    for (int i = 0; i < rows; ++i) {
        // Wraps around: with 5 rows and focus on row 3 the order is 3, 4, 0, 1, 2.
        const int shownRow = (start + i) % rows;
        const std::size_t row = d->proxy->tableRow(shownRow);
        // Only the cell's first prefix-length characters are compared, both upper-cased with the
        // default locale.
        if (locale.toUpper(d->model->shownText(row, column).left(prefix.size())).startsWith(wanted)) {
            d->focusShownRow(shownRow, column);
            return true;
        }
    }
    return false;
}

void DataGrid::setSummaries(std::vector<FooterSummary> summaries)
{
    std::vector<grid::PlacedSummary> placed;
    placed.reserve(summaries.size());
    for (FooterSummary& s : summaries) {
        // An unknown column key is passed on as -1.
        const int under = columnIndex(s.underColumn);
        placed.push_back({under, std::move(s)});
    }
    d->footer->setSummaries(std::move(placed));
}

QString DataGrid::footerText(std::string_view columnKey) const
{
    const int column = columnIndex(columnKey);
    return column < 0 ? QString() : d->footer->text(column);
}

Sheet DataGrid::toSheet() const
{
    Sheet sheet;
    std::vector<int> shownColumns;
    // Visual order and visible sections only, so the export matches what the user sees.
    for (int visual = 0; visual < d->header->count(); ++visual) {
        const int logical = d->header->logicalIndex(visual);
        if (!d->header->isSectionHidden(logical)) {
            shownColumns.push_back(logical);
            sheet.captions.push_back(d->columns[static_cast<std::size_t>(logical)].caption);
        }
    }
    const std::size_t rows = shownRowCount();
    sheet.rows.reserve(rows);
    // Rows follow the shown order, after sorting and filtering.
    for (std::size_t shown = 0; shown < rows; ++shown) {
        const std::size_t row = tableRowAt(shown);
        std::vector<SheetCell> cells;
        cells.reserve(shownColumns.size());
        for (int column : shownColumns)
            cells.push_back(d->model->sheetCell(row, column));
        sheet.rows.push_back(std::move(cells));
    }
    return sheet;
}

void DataGrid::setContextMenu(QMenu* menu)
{
    // A QPointer, so a menu deleted elsewhere becomes null and right-clicks then open nothing.
    d->contextMenu = menu;
}

QTableView* DataGrid::view() const
{
    return d->view;
}

QAbstractItemModel* DataGrid::model() const
{
    return d->model;
}

namespace {

QString askWithFileDialog(QWidget* parent, const QString& filter)
{
    // Exports go where the user keeps documents, not where the program happens to run; a new user
    // account may not have that folder yet.
    const QString documents = QString::fromStdString(BelgelerKlasoruAl());
    // If the documents folder is unknown, it is left empty and the dialog picks its own starting
    // directory.
    if (!documents.isEmpty())
        QDir().mkpath(documents);
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Farklı Kaydet"), documents, filter);
}

SavePathAsker& savePathAsker()
{
    // Function-local static, initialised on first use and shared by all grids.
    static SavePathAsker asker = askWithFileDialog;
    return asker;
}

} // namespace

void setSavePathAsker(SavePathAsker asker)
{
    // Passing an empty asker restores the file dialog.
    savePathAsker() = asker ? std::move(asker) : SavePathAsker(askWithFileDialog);
}

void ExcelKaydet(QWidget* parent, const DataGrid& grid)
{
    const QString path = savePathAsker()(parent, QStringLiteral("Excel (*.xls*)"));
    // An empty path means the user cancelled, so nothing is written. saveWorkbook reports failures
    // itself.
    if (!path.isEmpty())
        saveWorkbook(grid, path);
}

bool saveWorkbook(const DataGrid& grid, QString path)
{
    // "rapor" becomes "rapor.xls", while "rapor.xlsx" and "rapor.csv" keep their names.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xls");
    // Building the sheet and writing it both run inside the try, so any std::exception from either
    // is shown in the error dialog.
    try {
        writeWorkbook(path, grid.toSheet());
        return true;
    } catch (const std::exception& e) {
        MesajGoster(QString::fromUtf8(e.what()), mtError, mbOKOnly, mbOK);
        return false;
    }
}

} // namespace zelvan
