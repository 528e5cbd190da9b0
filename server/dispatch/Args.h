#pragma once
#include "records/TSonucBilgisi.h"
#include "remote/Operations.h"
#include "remote/WireValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan::server {

// The input parameters of one call, already checked against the operation's signature, read by
// their names in the shared operation table. Asking for a name the operation has no input of, or
// for another kind than the table gives, is a fault of the program: std::logic_error.
class Args {
public:
    // Throws RemoteError EInvalidArguments when the count or a kind does not match, or a text is longer
    // than its limit in the operation table.
    Args(const OperationSpec& op, const std::vector<WireValue>& params);

    const std::string& text(std::string_view name) const;
    std::int32_t integer(std::string_view name) const;
    double real(std::string_view name) const;
    // The identity record argument, or nullptr when the client sent none. Only for logging and
    // comparison: authority comes from the session.
    const TSonucBilgisi* identity(std::string_view name) const;
    const Callback& callback(std::string_view name) const;

private:
    // The position among the inputs of the input `name` of kind `kind`.
    std::size_t input(std::string_view name, ArgKind kind) const;

    const OperationSpec* op_;
    const std::vector<WireValue>* params_;
    std::vector<std::shared_ptr<TSonucBilgisi>> identities_;
};

} // namespace zelvan::server
