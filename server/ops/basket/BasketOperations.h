#pragma once
#include "server/dispatch/Registry.h"

namespace zelvan::server {

// The server-side basket of an account.
void registerBasketOperations(Registry& registry);

} // namespace zelvan::server
