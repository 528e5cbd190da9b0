/*
 * Defines the desk group's registration entry, which adds no operation to the registry.
 */
#include "server/ops/Registry.h"

namespace zelvan::server {

void registerDeskOperations(Registry&) {}

} // namespace zelvan::server
