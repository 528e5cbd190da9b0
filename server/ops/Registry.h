#pragma once
#include "server/net/CallHandler.h"
#include "server/ops/Args.h"
#include "server/ops/OpContext.h"

#include <functional>
#include <string_view>
#include <unordered_map>

namespace zelvan::server {

// Which connections may call an operation.
enum class Access {
    Anyone,   // also without a session (login, new-user request, update download)
    Verified, // a verified session, bound to a workstation or not
    LoggedIn, // a session bound to a registered workstation
};

using Operation = std::function<Reply(OpContext&, const Args&)>;

struct RegisteredOperation {
    Access access;
    Operation run;
};

// The server's operations by name; every group of operations adds its own.
class Registry {
public:
    void add(std::string_view name, Access access, Operation run);
    const RegisteredOperation* find(std::string_view name) const;
    std::size_t size() const noexcept { return operations_.size(); }

private:
    std::unordered_map<std::string_view, RegisteredOperation> operations_;
};

// The groups, each in its own file.
void registerSessionOperations(Registry& registry);
void registerCatalogueOperations(Registry& registry);
void registerContentOperations(Registry& registry);
void registerBasketOperations(Registry& registry);
void registerOrderOperations(Registry& registry);
void registerHistoryOperations(Registry& registry);
void registerDeskOperations(Registry& registry);
void registerFileOperations(Registry& registry);
void registerMailOperations(Registry& registry);

// A registry holding every operation of the service.
Registry fullRegistry();

} // namespace zelvan::server
