#pragma once
#include "server/dispatch/Registry.h"

namespace zelvan::server {

// The login answer, sign-off, the module start and the echo operations.
void registerSessionOperations(Registry& registry);

} // namespace zelvan::server
