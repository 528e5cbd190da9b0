#pragma once
#include "export/Sheet.h"

#include <QByteArray>

namespace zelvan {

// An Office Open XML workbook (.xlsx) holding the sheet as its only worksheet: the captions in bold in
// the first row, then the rows; numbers as numbers, texts as UTF-8 strings, texts over 32,767
// characters cut. Throws std::runtime_error with a message for the user on any failure.
QByteArray xlsxWorkbook(const Sheet& sheet);

} // namespace zelvan
