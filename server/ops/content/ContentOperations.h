#pragma once
#include "server/dispatch/Registry.h"

namespace zelvan::server {

// Announcements, opening adverts, the marquee text, the banner and the badges.
void registerContentOperations(Registry& registry);

} // namespace zelvan::server
