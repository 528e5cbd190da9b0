/*
 * Defines the content group's registration entry, which adds no operation to the registry.
 */
#include "server/ops/Registry.h"

namespace zelvan::server {

void registerContentOperations(Registry&) {}

} // namespace zelvan::server
