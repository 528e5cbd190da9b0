/*
 * Defines the file group's registration entry, which adds no operation to the registry.
 */
#include "server/ops/Registry.h"

namespace zelvan::server {

void registerFileOperations(Registry&) {}

} // namespace zelvan::server
