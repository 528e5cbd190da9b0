#pragma once
#include "remote/LocalTable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zelvan {

// A JSON object parameter or result: a marshalled record or list, or null (none).
struct JsonObject {
    std::optional<std::string> json;
    friend bool operator==(const JsonObject&, const JsonObject&) = default;
};
struct JsonArray {
    std::string json = "[]";
    friend bool operator==(const JsonArray&, const JsonArray&) = default;
};
// A callback the client declares; the server does not call back in this protocol version.
struct Callback {
    std::string name;
    friend bool operator==(const Callback&, const Callback&) = default;
};
// A stream result: its bytes follow the answer in STREAM_DATA frames.
struct StreamInfo {
    std::int64_t size = 0;
    friend bool operator==(const StreamInfo&, const StreamInfo&) = default;
};
// A row-set result.
struct RowSet {
    std::shared_ptr<LocalTable> table = std::make_shared<LocalTable>();
};

// One parameter, out parameter or result as it crosses the wire. monostate is "none" (no result).
using WireValue = std::variant<std::monostate, std::string, std::int32_t, bool, double, std::int64_t,
                               JsonObject, JsonArray, Callback, RowSet, StreamInfo>;

std::string_view wireKindName(const WireValue& value) noexcept;

} // namespace zelvan
