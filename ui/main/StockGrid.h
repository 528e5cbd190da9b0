#pragma once
#include "ui/widgets/DataGrid.h"

#include <array>
#include <string_view>
#include <vector>

namespace zelvan {

// Key of the combined price cell, a column bound to no field.
inline constexpr std::string_view FiyatBilgisi = "FiyatBilgisi";

// The separate price columns, shown in wide windows in place of the price cell.
inline constexpr std::array<std::string_view, 5> PriceColumns{"KDVDAHIL", "NETFIYAT", "INDIRIM", "KAMPFIYAT",
                                                              "LISTEFIYAT1"};

// The stock list's columns in their order, with captions, weights, start visibility and cell kinds.
std::vector<GridColumn> stockGridColumns();

// The search answer must carry the columns the screen reads; throws std::runtime_error otherwise.
void checkStockAnswer(const LocalTable& answer);

} // namespace zelvan
