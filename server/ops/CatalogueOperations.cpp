/*
 * Defines the catalogue group's registration entry, which adds no operation to the registry.
 */
#include "server/ops/Registry.h"

namespace zelvan::server {

void registerCatalogueOperations(Registry&) {}

} // namespace zelvan::server
