/*
 * Defines the basket group's registration entry, which adds no operation to the registry.
 */
#include "server/ops/Registry.h"

namespace zelvan::server {

void registerBasketOperations(Registry&) {}

} // namespace zelvan::server
