#pragma once
#include "ui/widgets/GridColumns.h"

#include <span>

namespace zelvan {

// The grids of the tabs "Yeni Stoklar" and "Kampanyalı Stoklar" in their display order; the stock
// number, which the item entry needs, is required in the server's answer.
std::span<const ColumnDecl> newItemColumns();
std::span<const ColumnDecl> campaignItemColumns();

} // namespace zelvan
