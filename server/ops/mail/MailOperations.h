#pragma once
#include "server/dispatch/Registry.h"

namespace zelvan::server {

// The new-user request and the other mails put into the outbox.
void registerMailOperations(Registry& registry);

} // namespace zelvan::server
