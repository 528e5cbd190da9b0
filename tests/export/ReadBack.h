#pragma once
#include "export/Sheet.h"

#include <QString>

#include <set>
#include <utility>
#include <vector>

namespace zelvan::testing {

// One worksheet as the independent reader (xlrd) sees it.
struct ReadSheet {
    QString name;
    std::vector<std::vector<SheetCell>> cells; // empty cells as std::monostate
    std::set<std::pair<std::size_t, std::size_t>> boldCells; // (row, column)
};

// Reads a spreadsheet file with python3-xlrd. Throws std::runtime_error when the reader fails or
// warns about the file.
std::vector<ReadSheet> readBack(const QString& path);

// Empty when `read` holds exactly what writing `written` must give: captions in the first row, then
// the rows; texts cut to 32,767 characters; empty texts and numbers that are not finite left empty.
// Otherwise the first differences, one per line.
QString differences(const Sheet& written, const ReadSheet& read);

// The (row, column) of every non-empty caption: the cells that must be bold.
std::set<std::pair<std::size_t, std::size_t>> captionCells(const Sheet& sheet);

} // namespace zelvan::testing
