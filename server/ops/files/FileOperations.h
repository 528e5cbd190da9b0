#pragma once
#include "server/dispatch/Registry.h"

namespace zelvan::server {

// The signed setup download, documents, the file list and the mobile account record.
void registerFileOperations(Registry& registry);

} // namespace zelvan::server
