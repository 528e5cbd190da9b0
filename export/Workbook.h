#pragma once
#include "export/Sheet.h"

#include <QString>

namespace zelvan {

// Writes the sheet as a spreadsheet file of the kind its extension names, ignoring case: ".xlsx" and
// every other ".xls" followed by more letters give an Office Open XML workbook; ".xls", any other
// extension and none give a legacy Excel 97-2003 workbook. The file is written beside its final place
// and renamed over it only when complete, so a failure never leaves a broken file nor harms a file
// already there.
// Throws std::runtime_error with a message for the user ("Dosya yazılamadı: <path>" and the reason).
void writeWorkbook(const QString& path, const Sheet& sheet);

} // namespace zelvan
