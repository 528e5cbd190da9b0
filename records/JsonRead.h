#pragma once
#include "records/DecodeError.h"

#include <simdjson.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

// Checked reading of JSON through simdjson's on-demand API: every mismatch becomes a DecodeError
// whose text names the element (`what`) and what was expected.
namespace zelvan::json {

namespace od = simdjson::ondemand;

[[noreturn]] void fail(std::string_view what, std::string_view problem);

template <class T>
T take(simdjson::simdjson_result<T>&& result, std::string_view what, std::string_view expected)
{
    T out{};
    if (auto error = std::move(result).get(out); error != simdjson::SUCCESS)
        fail(what, error == simdjson::INCORRECT_TYPE ? std::string(expected)
                                                      : std::string(simdjson::error_message(error)));
    return out;
}

bool isNull(od::value& v, std::string_view what);
std::string_view getString(od::value& v, std::string_view what);
std::int64_t getInt64(od::value& v, std::string_view what);
std::int32_t getInt32(od::value& v, std::string_view what);
double getDouble(od::value& v, std::string_view what);
bool getBool(od::value& v, std::string_view what);
od::object getObject(od::value& v, std::string_view what);
od::array getArray(od::value& v, std::string_view what);
std::string_view key(od::field& f, std::string_view what);
// Deepest nesting skipValue() follows; the wire forms nest a few levels only.
inline constexpr int MaxDepth = 64;

// Reads through a value of any type, checking that it is well-formed JSON, without keeping it.
void skipValue(od::value& v, std::string_view what);
// Checks that a complete text is one well-formed JSON value.
void checkWellFormed(std::string_view text, std::string_view what);
// The raw text of an object or array value, for handing on to another reader.
std::string_view rawJson(od::value& v, std::string_view what);

struct MemberReader {
    std::string_view name;
    std::function<void(od::value&)> read;
    bool required = true;
};
// Reads an object that may hold only these members, each at most once, in any order.
void readObject(od::value& v, std::string_view what, std::initializer_list<MemberReader> members);

// One JSON text; the root must be an object or array and nothing may follow it.
class Document {
public:
    explicit Document(std::string_view text);
    // Parses in place when the string's capacity leaves simdjson's padding behind the text.
    explicit Document(const std::string& text);
    od::value root(std::string_view what);
    // Call after the root has been read completely.
    void expectEnd(std::string_view what);

private:
    // A parser borrowed from a small per-thread pool and given back on destruction, so that its buffers
    // serve the next Document, while a Document read inside another one still gets a parser of its own.
    class PooledParser {
    public:
        PooledParser();
        ~PooledParser();
        PooledParser(const PooledParser&) = delete;
        PooledParser& operator=(const PooledParser&) = delete;
        od::parser* operator->() const noexcept { return parser_.get(); }

    private:
        std::unique_ptr<od::parser> parser_;
    };

    simdjson::padded_string owned_;
    PooledParser parser_;
    od::document doc_;
};

} // namespace zelvan::json
