/*
 * Defines the history group's registration entry, which adds no operation to the registry.
 */
#include "server/ops/Registry.h"

namespace zelvan::server {

void registerHistoryOperations(Registry&) {}

} // namespace zelvan::server
