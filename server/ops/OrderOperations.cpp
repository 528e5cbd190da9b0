/*
 * Defines the order group's registration entry, which adds no operation to the registry.
 */
#include "server/ops/Registry.h"

namespace zelvan::server {

void registerOrderOperations(Registry&) {}

} // namespace zelvan::server
