/*
 * Defines the mail group's registration entry, which adds no operation to the registry.
 */
#include "server/ops/Registry.h"

namespace zelvan::server {

void registerMailOperations(Registry&) {}

} // namespace zelvan::server
