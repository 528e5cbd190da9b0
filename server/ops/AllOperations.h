#pragma once
#include "server/dispatch/Registry.h"

namespace zelvan::server {

// A registry holding every operation of the service.
Registry fullRegistry();

} // namespace zelvan::server
