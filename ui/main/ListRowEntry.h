#pragma once
#include "ui/main/ItemEntry.h"

#include <cstddef>

namespace zelvan {

// The item entry dialog for row `row` of a list's table `source`: on the basket line that already
// holds the part when there is one (the basket loaded first when it is not yet), for a new line from
// `kind` otherwise. A row outside the table does nothing.
void enterListRow(BasketModel& basket, QWidget* owner, LocalTable& source, ItemSource kind, std::size_t row);

} // namespace zelvan
