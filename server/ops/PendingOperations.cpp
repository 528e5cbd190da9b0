#include "server/ops/Registry.h"

// Groups whose operations are being written; each moves into its own file.
namespace zelvan::server {

void registerCatalogueOperations(Registry&) {}
void registerContentOperations(Registry&) {}
void registerBasketOperations(Registry&) {}
void registerOrderOperations(Registry&) {}
void registerHistoryOperations(Registry&) {}
void registerDeskOperations(Registry&) {}
void registerFileOperations(Registry&) {}
void registerMailOperations(Registry&) {}

} // namespace zelvan::server
