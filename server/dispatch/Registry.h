#pragma once
#include "server/dispatch/Args.h"
#include "server/dispatch/OpContext.h"
#include "server/net/CallHandler.h"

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

// The server's operations by name; every area of operations adds its own.
class Registry {
public:
    void add(std::string_view name, Access access, Operation run);
    const RegisteredOperation* find(std::string_view name) const;
    std::size_t size() const noexcept { return operations_.size(); }

private:
    std::unordered_map<std::string_view, RegisteredOperation> operations_;
};

} // namespace zelvan::server
