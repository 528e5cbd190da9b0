#pragma once
#include "server/dispatch/Registry.h"

namespace zelvan::server {

// Previous orders, their lines and movements, balances, statements, invoices, collections.
void registerHistoryOperations(Registry& registry);

} // namespace zelvan::server
