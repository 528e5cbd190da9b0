#pragma once
#include "server/dispatch/Registry.h"

namespace zelvan::server {

// Catalogue search, departments, item pictures, new and campaign items, with the account's prices.
void registerCatalogueOperations(Registry& registry);

} // namespace zelvan::server
