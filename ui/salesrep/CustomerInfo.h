#pragma once
#include "remote/LocalTable.h"

#include <QString>

#include <cstddef>
#include <vector>

class QWidget;

namespace zelvan {

class CaptionValueGroup;

// "Cari Bilgileri": the details of the customer the desk has focused, one
// caption per line. Values of several text lines (address, telephones, faxes)
// stand at the top of their line; the balance is right-aligned.
CaptionValueGroup* newCustomerInfoGroup(QWidget* parent);

// The values of the group's lines for row `row` of a customer list, in the
// group's order; a value of several text lines holds them separated by "\n". A
// missing or null cell gives empty text.
std::vector<QString> customerInfo(const LocalTable& customers, std::size_t row);

} // namespace zelvan
