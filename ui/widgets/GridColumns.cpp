/*
 * Turns column declarations into grid column settings, checks a server table against what the
 * declarations read, and reads one row's values by column name. gridColumn maps each Look to a
 * cell kind, an alignment and callbacks. checkAnswer compares each read column's field type
 * through fits. RowValues looks the column index up again on every read.
 */
#include "ui/widgets/GridColumns.h"

#include "ui/widgets/GridValueFormat.h"
#include "ui/widgets/Icons.h"
#include "workstation/NumberFormat.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace zelvan {

namespace {

bool fits(FieldType type, Reads reads)
{
    // WholeNumber accepts only Int32 and Int64. Number accepts any type not stored as bytes, and
    // Text accepts only byte storage.
    switch (reads) {
    case Reads::Nothing: return true;
    case Reads::WholeNumber: return type == FieldType::Int32 || type == FieldType::Int64;
    case Reads::Number: return storageOf(type) != Storage::Bytes;
    case Reads::Text: return storageOf(type) == Storage::Bytes;
    }
    return false;
}

GridColumn gridColumn(const ColumnDecl& d)
{
    GridColumn c;
    c.field = std::string(d.field);
    c.caption = QString::fromUtf8(d.caption.data(), static_cast<qsizetype>(d.caption.size()));
    c.weight = d.weight;
    c.visibility = d.visibility;
    switch (d.look) {
    // Text and Amount keep the GridColumn default kind. Icon calls icons() here, so that pointer
    // must be set for Look::Icon. Custom moves the field name into key and leaves field empty.
    case Look::Text: break;
    case Look::Wrapped: c.kind = CellKind::WrappedText; break;
    case Look::Amount: c.alignment = Qt::AlignRight | Qt::AlignVCenter; break;
    case Look::Mark:
        c.kind = CellKind::CheckBox;
        c.alignment = Qt::AlignCenter;
        break;
    case Look::Icon:
        c.kind = CellKind::IconByValue;
        c.alignment = Qt::AlignCenter;
        c.icon = d.icons();
        break;
    case Look::Custom:
        c.kind = CellKind::CustomDrawn;
        c.key = c.field;
        c.field.clear();
        c.draw = d.draw;
        break;
    }
    return c;
}

} // namespace

IconForValue stockStateIcons(int size)
{
    return [size](std::int64_t value) {
        // Values from 0 to StockStateCount - 1 get a picture; any other value gets a null pixmap,
        // which shows nothing.
        return value >= 0 && value < StockStateCount ? statusIcon(static_cast<int>(value), size) : QPixmap();
    };
}

IconForValue flagIcons(QPixmap icon)
{
    // The pixmap is moved into the lambda and returned only for the value 1.
    return [icon = std::move(icon)](std::int64_t value) { return value == 1 ? icon : QPixmap(); };
}

std::vector<GridColumn> gridColumns(std::span<const ColumnDecl> columns)
{
    std::vector<GridColumn> out;
    out.reserve(columns.size());
    for (const ColumnDecl& d : columns)
        out.push_back(gridColumn(d));
    return out;
}

void checkAnswer(std::span<const ColumnDecl> columns, const LocalTable& table, std::string_view answer)
{
    // Columns that read nothing are skipped. The first failing declaration throws, so later ones
    // go unchecked; for example "stock answer without column qty".
    for (const ColumnDecl& d : columns) {
        if (d.reads == Reads::Nothing)
            continue;
        const int col = table.columnIndex(d.field);
        if (col < 0)
            throw std::runtime_error(std::string(answer) + " answer without column " + std::string(d.field));
        if (!fits(table.columns()[static_cast<std::size_t>(col)].type, d.reads))
            throw std::runtime_error(std::string(answer) + " column " + std::string(d.field) + " of an unexpected type");
    }
}

QString RowValues::text(std::string_view column) const
{
    const int col = table_.columnIndex(column);
    if (col < 0)
        return {};
    const auto c = static_cast<std::size_t>(col);
    // A missing column and a null cell both read as an empty string.
    return table_.isNull(row_, c) ? QString() : grid::cellText(table_, row_, c);
}

double RowValues::number(std::string_view column) const
{
    const int col = table_.columnIndex(column);
    return col < 0 ? 0.0 : table_.number(row_, static_cast<std::size_t>(col));
}

std::int32_t RowValues::whole(std::string_view column) const
{
    // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. A missing column reads
    // 0.
    return static_cast<std::int32_t>(std::llround(number(column)));
}

} // namespace zelvan
