#pragma once
#include "export/Sheet.h"
#include "remote/LocalTable.h"

#include <QAbstractTableModel>
#include <QPixmap>
#include <QStyleOptionViewItem>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QPainter;
class QTableView;

namespace zelvan {

// How a column may be shown: at start, and whether the column chooser offers it to the user.
enum class ColumnVisibility {
    Shown,            // shown; the user may hide it
    Hidden,           // hidden; the user may show it
    HiddenNotOffered, // hidden; only the program shows it
    ShownNotOffered,  // shown; the user may not hide it
};

enum class CellKind {
    Text,        // the value as text (numbers through the column's display format)
    WrappedText, // text, word-wrapped in the row's height
    CheckBox,    // ticked for 1, clear otherwise; never editable
    IconByValue, // `icon(value)` centred, no text
    Button,      // a push-button look with the caption as text; clicking emits buttonClicked
    CustomDrawn, // `draw` paints the cell
};

struct GridColumn {
    std::string field{};   // column of the local table; empty for a column bound to nothing
    QString caption{};     // header text; empty for columns without a caption
    int weight = 1;        // 0..3, for fitting by weight
    ColumnVisibility visibility = ColumnVisibility::Shown;
    CellKind kind = CellKind::Text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // IconByValue: the picture for a cell's whole-number value; a null pixmap shows nothing.
    std::function<QPixmap(std::int64_t value)> icon{};
    // CustomDrawn: paints the cell of table row `row`; `option.rect` is the cell, `option.state` tells selection.
    std::function<void(QPainter& painter, const QStyleOptionViewItem& option, const LocalTable& table, std::size_t row)>
        draw{};
    // Name to address a column bound to nothing (e.g. "FiyatBilgisi"); defaults to `field`.
    std::string key{};
};

enum class SummaryKind { Count, Sum, Derived };

// What a derived summary reads: the number a Sum summary of the same footer summed, by the column it
// stands under; 0 where no sum stands (a derived value of an empty grid starts from zero sums).
using FooterSums = std::function<double(std::string_view underColumn)>;

// A footer value shown under the column `underColumn` (a column key): the number of shown rows, the
// sum of `field` over the shown rows in the display format of `field`, or a text `derive` computes
// from the footer's sums (a net of two sums, say) each time the footer is recomputed.
struct FooterSummary {
    std::string underColumn{};
    SummaryKind kind = SummaryKind::Count;
    std::string field{};
    std::function<QString(const FooterSums& sums)> derive{};
};

// The data grid of every screen: declared columns bound to a local table, read-only, with sorting by
// header click (unless switched off), a filter button per header (a value list per column),
// incremental search in the focused column, a column chooser offering exactly the offered columns,
// footer summaries, a focused row and focused column, weighted fitting and best fit. The grid never
// owns the table.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    DataGrid(std::vector<GridColumn> columns, QWidget* parent = nullptr);
    ~DataGrid() override;

    // Binding. While detached (during a load) the grid shows nothing and never reads the table;
    // attach() shows the table's current rows (a model reset) and keeps the focused key when it can.
    void setTable(const LocalTable* table); // binds and attaches; nullptr: unbound
    void detach();
    void attach();
    bool attached() const noexcept;
    // The table changed while attached (rows edited in place): repaint and recompute the footer.
    void refresh();

    // Columns, by key (the field, or GridColumn::key).
    const std::vector<GridColumn>& columns() const noexcept;
    int columnIndex(std::string_view key) const; // -1 when unknown
    void setColumnVisible(std::string_view key, bool visible);
    bool columnVisible(std::string_view key) const;
    void setColumnOffered(std::string_view key, bool offered); // whether the chooser lists it
    bool columnOffered(std::string_view key) const;
    QStringList chooserCaptions() const;  // captions the column chooser offers, in column order
    void showColumnChooser();             // the user's quick customisation (a menu of check boxes)
    void setColumnWidth(std::string_view key, int width);
    int columnWidth(std::string_view key) const;

    // Layout.
    void setRowHeight(int pixels);
    int rowHeight() const;
    void setHeaderHeight(int pixels);
    int headerHeight() const;
    // From now on the grid is never so low that fewer than `rows` rows of the current height are in
    // sight (with the header, the horizontal scroll bar and the footer).
    void keepRowsInSight(int rows);
    int viewportWidth() const;   // the width columns share
    // Visible columns: weight × (available ÷ sum of weights), truncated; a share too narrow for a word of
    // the caption, an amount or a date is widened at the cost of the others' room to spare.
    void fitByWeight(double availableWidth);
    // Narrows the visible columns, except those named in `keep`, as far as their captions' words and
    // amounts allow, until together they fit `availableWidth`.
    void fitWithin(int availableWidth, const std::vector<std::string_view>& keep);
    void bestFit();                          // every visible column sized to header and contents

    // Header clicks sort (the default). Switched off, the rows stay in the table's order, which is then
    // part of their meaning (a running balance), and the headers show no sort arrow.
    void setSorting(bool enabled);
    bool sorting() const noexcept;

    // The text a cell shows, also in a hidden column: numbers in their display format, dates in the
    // locale's short format; empty for a null cell, a row the grid does not have, or while detached.
    QString cellText(std::size_t tableRow, std::string_view key) const;

    // Rows as the grid shows them (after sorting and filtering), as indexes of the table.
    std::size_t shownRowCount() const;
    std::size_t tableRowAt(std::size_t shownRow) const;
    // Focus: the table row of the focused row (LocalTable::NoRow when none) and the focused column's key.
    std::size_t focusedTableRow() const;
    void setFocusedTableRow(std::size_t row);
    std::string focusedColumn() const;
    void setFocusedColumn(std::string_view key);

    // Header filters: the distinct shown texts of a column offered in its filter list, the chosen ones.
    QStringList filterValues(std::string_view key) const;
    void setFilter(std::string_view key, const QStringList& accepted); // empty list: no filter
    void clearFilters();
    bool filtered() const;
    void setHeaderFilters(bool shown); // the filter buttons of the headers; shown by default

    // Incremental search: moves the focus to the next shown row whose focused column's text starts
    // with `prefix` (case-insensitive), from the focused row on. Typing in the grid does the same.
    bool searchFocusedColumn(const QString& prefix);

    // Footer.
    void setSummaries(std::vector<FooterSummary> summaries);
    QString footerText(std::string_view columnKey) const; // empty where nothing is summed

    // The shown rows and visible columns with their captions, numbers as numbers (for "Excel Kaydet").
    Sheet toSheet() const;

    void setContextMenu(QMenu* menu); // opened on right-click
    QTableView* view() const;
    QAbstractItemModel* model() const; // the model behind the view (for QAbstractItemModelTester)

signals:
    void rowDoubleClicked(std::size_t tableRow);
    // Enter or Return on a row.
    void rowEntered(std::size_t tableRow);
    void buttonClicked(std::size_t tableRow, const std::string& columnKey);
    // A left click in a check-box cell (the grid never changes the value itself).
    void checkBoxClicked(std::size_t tableRow, const std::string& columnKey);
    void focusedRowChanged(std::size_t tableRow);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// "Excel Kaydet": asks for a path with the filter "Excel|*.xls*" and writes what the grid shows
// (.xls legacy workbook, .xlsx otherwise); reports a failure with the message dialog.
void ExcelKaydet(QWidget* parent, const DataGrid& grid);
// Asks for the path to save to (the file dialog unless a test installed another); empty: cancelled.
using SavePathAsker = std::function<QString(QWidget* parent, const QString& filter)>;
void setSavePathAsker(SavePathAsker asker);
// The writing half of ExcelKaydet: a path without extension gets ".xls"; false after reporting a failure.
bool saveWorkbook(const DataGrid& grid, QString path);

} // namespace zelvan
