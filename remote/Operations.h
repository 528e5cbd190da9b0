#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

// The remote operations: names, arguments in order (out parameters in their places), result kind.
// Client proxy and server dispatch both work from this one table.
namespace zelvan {

enum class ArgKind : std::uint8_t {
    Text,     // wstring
    Int,      // int32
    Double,   // double
    Int64,    // int64
    Bool,     // boolean
    IdentityRecord, // json: baglantiu.TSonucBilgisi or null
    Object,   // json: any marshalled object or null
    Callback, // callback
};

enum class ResultKind : std::uint8_t { None, Text, Int, Bool, Rows, Stream, Record, JsonArray };

// Every text argument is limited in characters (Unicode code points of its UTF-8 form); the server
// refuses a longer one before the operation runs.
inline constexpr std::uint32_t DefaultTextLimit = 4000;

struct ArgSpec {
    std::string_view name;
    ArgKind kind;
    bool out = false;
    std::uint32_t maxChars = DefaultTextLimit; // texts only
};

struct OperationSpec {
    std::string_view name;
    std::vector<ArgSpec> args;
    ResultKind result;
    std::string_view recordType = {}; // type name of a Record result
};

// All operations in their fixed order.
const std::vector<OperationSpec>& operations();
// The operation of this name, or nullptr.
const OperationSpec* findOperation(std::string_view name) noexcept;
// Position of the operation in operations().
std::size_t operationIndex(const OperationSpec& op) noexcept;

} // namespace zelvan
