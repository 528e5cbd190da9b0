#pragma once
#include "ui/widgets/GridColumns.h"

#include <span>

namespace zelvan {

// The grid of the tab "Önceki Siparişler" in the server's order; the order number is required.
std::span<const ColumnDecl> previousOrderColumns();

} // namespace zelvan
