#pragma once
#include "remote/LocalTable.h"
#include "ui/widgets/DataGrid.h"

#include <vector>

namespace zelvan {

// The columns of the basket grid in their order, with captions, weights and what the user may show.
std::vector<GridColumn> basketColumns();

// The answer of SepetVer must carry the columns the screen reads, of the kinds it reads them as;
// throws std::runtime_error naming the first one that is missing or of another kind.
void checkBasketAnswer(const LocalTable& answer);

} // namespace zelvan
