#pragma once
#include "records/TSonucBilgisi.h"
#include "remote/Operations.h"
#include "remote/WireValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelvan::server {

// The input parameters of one call, already checked against the operation's signature, read by
// position among the inputs (out parameters are not counted).
class Args {
public:
    // Throws RemoteError EInvalidArguments when the count or a kind does not match, or a text is longer
    // than its limit in the operation table.
    Args(const OperationSpec& op, const std::vector<WireValue>& params);

    const std::string& text(std::size_t i) const;
    std::int32_t integer(std::size_t i) const;
    double real(std::size_t i) const;
    // The identity record argument, or nullptr when the client sent none. Only for logging and
    // comparison: authority comes from the session.
    const TSonucBilgisi* identity(std::size_t i) const;
    const WireValue& raw(std::size_t i) const { return params_->at(i); }

private:
    const OperationSpec* op_;
    const std::vector<WireValue>* params_;
    std::vector<std::shared_ptr<TSonucBilgisi>> identities_;
};

} // namespace zelvan::server
