/*
 * Checks the wire parameters of one call against its operation's argument list, then serves them
 * by name. The constructor walks the arguments in table order, skipping outputs, pairs the i-th
 * input with params[i] and fills identities_ with one entry per input, so it shares positions with
 * params. input() repeats the same walk to turn a name into that position, and every accessor
 * reads at it. Args keeps pointers to the operation and the parameter vector, so both must outlive
 * it.
 */
#include "server/dispatch/Args.h"

#include "records/Marshal.h"
#include "remote/RemoteError.h"
#include "server/core/SearchText.h"
#include "server/dispatch/OpContext.h"

#include <stdexcept>

namespace zelvan::server {

namespace {

bool matches(ArgKind kind, const WireValue& v)
{
    switch (kind) {
    case ArgKind::Text: return std::holds_alternative<std::string>(v);
    case ArgKind::Int: return std::holds_alternative<std::int32_t>(v);
    case ArgKind::Double: return std::holds_alternative<double>(v);
    case ArgKind::Int64: return std::holds_alternative<std::int64_t>(v);
    case ArgKind::Bool: return std::holds_alternative<bool>(v);
    // An identity record travels as a JSON object like any other object; only its decoding in the
    // constructor differs.
    case ArgKind::IdentityRecord:
    case ArgKind::Object: return std::holds_alternative<JsonObject>(v);
    case ArgKind::Callback: return std::holds_alternative<Callback>(v);
    }
    // Reached only for a kind value outside the enumerators.
    return false;
}

[[noreturn]] void invalid(const std::string& parameter)
{
    throw RemoteError("EInvalidArguments", "Geçersiz parametre: " + parameter);
}

} // namespace

Args::Args(const OperationSpec& op, const std::vector<WireValue>& params) : op_(&op), params_(&params)
{
    std::size_t i = 0;
    for (const ArgSpec& arg : op.args) {
        if (arg.out)
            continue;
        // Too few parameters or one of the wrong kind both end in the same EInvalidArguments
        // answer naming the argument.
        if (i >= params.size() || !matches(arg.kind, params[i]))
            invalid(std::string(arg.name));
        // The length is measured with characterCount and compared with the table's maxChars for
        // this argument.
        if (arg.kind == ArgKind::Text && characterCount(std::get<std::string>(params[i])) > arg.maxChars)
            invalidArgument(std::string(arg.name));
        if (arg.kind == ArgKind::IdentityRecord) {
            const auto& json = std::get<JsonObject>(params[i]).json;
            try {
                // An object without JSON gives a null entry, so identity() returns nullptr; JSON
                // that fails to decode is refused like a wrong kind.
                identities_.push_back(json ? std::shared_ptr<TSonucBilgisi>(fromJson<TSonucBilgisi>(*json)) : nullptr);
            } catch (const DecodeError&) {
                invalid(std::string(arg.name));
            }
        } else {
            // A null entry for every other kind keeps identities_ indexed by input position.
            identities_.push_back(nullptr);
        }
        ++i;
    }
    // Extra parameters are refused with their count, for example "3 parametre".
    if (i != params.size())
        invalid(std::to_string(params.size()) + " parametre");
}

std::size_t Args::input(std::string_view name, ArgKind kind) const
{
    std::size_t i = 0;
    for (const ArgSpec& arg : op_->args) {
        if (arg.out)
            continue;
        if (arg.name == name) {
            // A wrong kind here is a mistake in the calling operation, not in the client's call,
            // hence logic_error.
            if (arg.kind != kind)
                throw std::logic_error("argument " + std::string(name) + " of " + std::string(op_->name)
                                       + " is of another kind");
            return i;
        }
        ++i;
    }
    throw std::logic_error(std::string(op_->name) + " has no argument " + std::string(name));
}

const std::string& Args::text(std::string_view name) const
{
    return std::get<std::string>((*params_)[input(name, ArgKind::Text)]);
}

std::int32_t Args::integer(std::string_view name) const
{
    return std::get<std::int32_t>((*params_)[input(name, ArgKind::Int)]);
}

double Args::real(std::string_view name) const
{
    return std::get<double>((*params_)[input(name, ArgKind::Double)]);
}

const TSonucBilgisi* Args::identity(std::string_view name) const
{
    return identities_[input(name, ArgKind::IdentityRecord)].get();
}

const Callback& Args::callback(std::string_view name) const
{
    return std::get<Callback>((*params_)[input(name, ArgKind::Callback)]);
}

} // namespace zelvan::server
