#pragma once
// Internal to DataGrid: how the grid's cells turn into text and how texts are ordered.
#include "remote/FieldType.h"
#include "remote/LocalTable.h"

#include <QCollator>
#include <QDateTime>
#include <QString>

#include <string_view>

namespace zelvan::grid {

bool isNumeric(FieldType type);
bool isDate(FieldType type);

// Day numbers count whole days since 1899-12-30, the time of day as the fraction. A number that
// is not finite or lies millions of years away gives an invalid date-time (shown as an empty text).
QDateTime fromDayNumber(double days);

// `value` in a display format; a bad format falls back to the plain default.
QString formatted(double value, std::string_view format);

// The text of a cell as the grid shows it: texts as they are, dates and date-times in the locale's short
// format, numbers in the column's display format; empty for a blob.
QString cellText(const LocalTable& table, std::size_t row, std::size_t column);

// The locale's collation without regard to case: the order of texts in sorting and filter lists.
QCollator textCollator();

} // namespace zelvan::grid
