#pragma once
#include "remote/LocalTable.h"

#include <QString>

#include <string>
#include <string_view>

namespace zelvan {

// Display format of money and quantity columns: grouped by thousands, two decimals.
inline constexpr std::string_view MoneyDisplayFormat = "#,###,##0.00";

// Gives every column of the plain floating-point type (FieldType::Double) the display format
// MoneyDisplayFormat. Other columns, currency and BCD ones included, are left as they are.
void SayiBicimle(LocalTable& table);

// A value as a display format shows it, with the separators of the default QLocale. Formats are made
// of '0' (a digit always shown), '#' (a digit shown when there is one), ',' anywhere before the point
// (group the integer digits by thousands) and '.' (the decimal point); the last digit is rounded half
// away from zero. An empty format gives the plain default display (up to 15 significant digits, no
// grouping). Throws std::invalid_argument for any other character in the format.
QString formatDisplay(double value, std::string_view format);

// True when the table is open (has columns) and holds at least one row.
bool TabloDoluMu(const LocalTable& table);

// True when some row holds 1 in its column SEC; the table is then positioned on the first such row.
// False without moving for a table that is not filled; otherwise false positioned past the last row.
// Throws std::logic_error when a filled table has no column SEC.
bool SeciliVarMi(LocalTable& table);

// x rounded to two decimals, half away from zero, as the decimal digits a person reads for x: the
// value is first taken to 15 significant digits, so 1.005 gives 1.01 and 2.675 gives 2.68 although
// their binary forms lie just below. Infinities and NaN come back unchanged.
double IkiHaneYuvarla(double x);

} // namespace zelvan
