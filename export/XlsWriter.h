#pragma once
#include "export/Sheet.h"

#include <QByteArray>

namespace zelvan {

// A legacy Excel 97-2003 workbook (BIFF8 records in an OLE2 compound file) holding the sheet as its
// only worksheet: the captions in bold in the first row, then the rows; numbers as numbers, texts as
// Unicode, texts over 32,767 characters cut. Throws std::runtime_error with a message for the user
// when the sheet has more than 65,536 rows (captions included) or more than 256 columns.
QByteArray xlsWorkbook(const Sheet& sheet);

} // namespace zelvan
