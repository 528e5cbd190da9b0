#pragma once
#include "export/Sheet.h"

#include <QString>

#include <cstddef>

namespace zelvan {

// What one spreadsheet format can hold.
struct SheetLimits {
    std::size_t rows;    // caption row included
    std::size_t columns;
    QString formatName;  // as the user knows it, e.g. ".xls"
    QString advice;      // appended to the refusal; may be empty
};

// Longest text a cell holds in both formats; longer texts are cut.
inline constexpr qsizetype MaxCellTextLength = 32767;

// Columns written: the captions, or a longer row if a caller passed one.
std::size_t sheetColumnCount(const Sheet& sheet);

// Throws std::runtime_error with a message for the user when the sheet does not fit.
void requireFits(const Sheet& sheet, const SheetLimits& limits);

// A name every spreadsheet program accepts for a worksheet: 1 to 31 characters, none of []:*?/\,
// not starting or ending with an apostrophe.
QString worksheetName(const QString& name);

// The text as stored: cut to MaxCellTextLength without splitting a surrogate pair.
QString cellText(const QString& text);

// What is written for a cell: nothing for empty cells, empty texts and numbers that are not finite
// (neither format can hold NaN or infinity). Not CellKind: the grid's column kinds have that name.
enum class SheetCellKind { None, Number, Text };
SheetCellKind cellKind(const SheetCell& cell);

// Calls visit(row, column, isCaption, cell) for every cell of the sheet, the caption row first.
template <typename Visit>
void forEachCell(const Sheet& sheet, Visit&& visit)
{
    for (std::size_t c = 0; c < sheet.captions.size(); ++c)
        visit(std::size_t{0}, c, true, SheetCell(sheet.captions[c]));
    for (std::size_t r = 0; r < sheet.rows.size(); ++r)
        for (std::size_t c = 0; c < sheet.rows[r].size(); ++c)
            visit(r + 1, c, false, sheet.rows[r][c]);
}

} // namespace zelvan
