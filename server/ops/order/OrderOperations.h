#pragma once
#include "server/dispatch/Registry.h"

namespace zelvan::server {

// Delivery and cargo choices, currency rates and sending the basket as an order.
void registerOrderOperations(Registry& registry);

} // namespace zelvan::server
