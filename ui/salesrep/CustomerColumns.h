#pragma once
#include "ui/widgets/GridColumns.h"

#include <span>

namespace zelvan {

// The desk's customer grid in the server's order: shown columns first, then the
// hidden ones, every one offered, the field names as headers. Choosing reads
// the number, code and name, the reports the representative, the "Cari
// Bilgileri" group the rest of what it shows.
std::span<const ColumnDecl> customerColumns();

} // namespace zelvan
