#pragma once
#include "server/dispatch/Registry.h"

namespace zelvan::server {

// The sales representatives' customer desk and its PDF reports.
void registerDeskOperations(Registry& registry);

} // namespace zelvan::server
