/*
 * Maps operation names to their access level and handler; add accepts only names that
 * findOperation knows and rejects duplicates with std::logic_error, and find returns null for an
 * unknown name.
 */
#include "server/dispatch/Registry.h"

#include "remote/Operations.h"

#include <stdexcept>

namespace zelvan::server {

void Registry::add(std::string_view name, Access access, Operation run)
{
    const OperationSpec* spec = findOperation(name);
    if (!spec)
        throw std::logic_error("no operation named " + std::string(name));
    // The key is spec->name rather than the caller's view, so each key views the spec's own name.
    if (!operations_.emplace(spec->name, RegisteredOperation{access, std::move(run)}).second)
        throw std::logic_error("operation registered twice: " + std::string(name));
}

const RegisteredOperation* Registry::find(std::string_view name) const
{
    const auto it = operations_.find(name);
    return it == operations_.end() ? nullptr : &it->second;
}

} // namespace zelvan::server
