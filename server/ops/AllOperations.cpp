/*
 * Builds the registry of every operation group: each group's register function adds its operations
 * to one Registry, in a fixed order, and the filled registry is returned by value to the caller.
 */
#include "server/ops/AllOperations.h"

#include "server/ops/basket/BasketOperations.h"
#include "server/ops/catalogue/CatalogueOperations.h"
#include "server/ops/content/ContentOperations.h"
#include "server/ops/desk/DeskOperations.h"
#include "server/ops/files/FileOperations.h"
#include "server/ops/history/HistoryOperations.h"
#include "server/ops/mail/MailOperations.h"
#include "server/ops/order/OrderOperations.h"
#include "server/ops/session/SessionOperations.h"

namespace zelvan::server {

Registry fullRegistry()
{
    Registry r;
    registerSessionOperations(r);
    registerCatalogueOperations(r);
    registerContentOperations(r);
    registerBasketOperations(r);
    registerOrderOperations(r);
    registerHistoryOperations(r);
    registerDeskOperations(r);
    registerFileOperations(r);
    registerMailOperations(r);
    return r;
}

} // namespace zelvan::server
