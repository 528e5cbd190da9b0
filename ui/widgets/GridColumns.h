#pragma once
#include "remote/LocalTable.h"
#include "ui/widgets/DataGrid.h"

#include <QPixmap>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

// A grid's columns declared once, as data: the grid is configured from the declaration, the server's
// answer is checked against it before it is used, and the screen reads the values by column name.
namespace zelvan {

// How a column's cells look.
enum class Look {
    Text,    // plain text (numbers through the column's display format)
    Wrapped, // text, word-wrapped in the row's height
    Amount,  // a number, right-aligned
    Mark,    // a tick for 1
    Icon,    // `icon(value)` centred
    Custom,  // `draw` paints the cell; the column is bound to no field and `field` is its key
};

// The picture of a cell by its whole-number value; a null pixmap shows nothing.
using IconForValue = std::function<QPixmap(std::int64_t value)>;

// The stock-state picture of a value 0..5, `size` pixels square; nothing for any other value.
IconForValue stockStateIcons(int size);
// A flag: `icon` for the value 1, nothing for any other value.
IconForValue flagIcons(QPixmap icon);

// What the screen reads from a column. A column read is required in the answer, of a fitting type.
enum class Reads { Nothing, WholeNumber, Number, Text };

struct ColumnDecl {
    std::string_view field;
    std::string_view caption; // UTF-8
    int weight;               // 0..3, for fitting by weight
    ColumnVisibility visibility;
    Look look;
    Reads reads = Reads::Nothing;
    IconForValue (*icons)() = nullptr; // Look::Icon: makes the column's pictures once, when the grid is made
    void (*draw)(QPainter& painter, const QStyleOptionViewItem& option, const LocalTable& table,
                 std::size_t row) = nullptr; // Look::Custom
};

// The grid's columns in the declared order.
std::vector<GridColumn> gridColumns(std::span<const ColumnDecl> columns);

// Throws std::runtime_error naming `answer` and the first column the declaration reads that the table
// lacks or holds as another kind.
void checkAnswer(std::span<const ColumnDecl> columns, const LocalTable& table, std::string_view answer);

// One row of a table, read by column name. A column the table lacks reads as empty or 0: answers are
// checked with checkAnswer first, so only columns nobody relies on can be missing.
class RowValues {
public:
    RowValues(const LocalTable& table, std::size_t row) : table_(table), row_(row) {}

    // The cell as the grid shows it: a text as it is, a date in the locale's short format, a number in the
    // column's display format.
    QString text(std::string_view column) const;
    double number(std::string_view column) const;
    // The number rounded to a whole one.
    std::int32_t whole(std::string_view column) const;

private:
    const LocalTable& table_;
    std::size_t row_;
};

} // namespace zelvan
