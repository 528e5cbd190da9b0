#pragma once
#include "ui/widgets/GridColumns.h"

#include <span>
#include <vector>

namespace zelvan {

// The grids of order lines: the lines of one order (order detail), and the lines of many orders with
// the items' state and quantities (order movements and open balances).
enum class OrderLineGrid { Detail, Movements };

// The grid's columns in the server's order; the columns the windows read (keys, quantities, amounts of
// the totals, the texts of the balance dialog) are required in the answer.
std::span<const ColumnDecl> orderLineColumns(OrderLineGrid grid);

// The footer of every order-line grid: the number of lines under "Sipariş Tarihi", the sums of
// "Miktar" and "Kalan Bakiye".
std::vector<FooterSummary> orderLineSummaries();

} // namespace zelvan
