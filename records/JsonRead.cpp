/*
 * Wraps simdjson's on-demand reader so that every failure becomes a DecodeError naming the element
 * being read. A Document parses one text with a parser lent from a per-thread pool; root() hands
 * out its top value, which callers read through the get helpers, readObject() or skipValue(), and
 * expectEnd() then checks that nothing follows. On-demand values are read once and in text order,
 * so each value must be consumed before the next one is touched.
 */
#include "records/JsonRead.h"

#include <array>
#include <limits>
#include <vector>

namespace zelvan::json {

// The message is what, a colon and the problem, for example "mobilstokunit.TAcilisEkran.FSiraNo:
// field appears twice".
void fail(std::string_view what, std::string_view problem)
{
    std::string text(what);
    text += ": ";
    text += problem;
    throw DecodeError(text);
}

bool isNull(od::value& v, std::string_view what)
{
    return take(v.is_null(), what, "a value");
}

std::string_view getString(od::value& v, std::string_view what)
{
    return take(v.get_string(), what, "expected a text");
}

std::int64_t getInt64(od::value& v, std::string_view what)
{
    return take(v.get_int64(), what, "expected an integer");
}

// Reads the full 64-bit integer first and narrows only after the range check, so 2147483648 fails
// here instead of wrapping to a negative value.
std::int32_t getInt32(od::value& v, std::string_view what)
{
    const std::int64_t n = getInt64(v, what);
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        fail(what, "integer out of 32-bit range");
    return static_cast<std::int32_t>(n);
}

double getDouble(od::value& v, std::string_view what)
{
    return take(v.get_double(), what, "expected a number");
}

bool getBool(od::value& v, std::string_view what)
{
    return take(v.get_bool(), what, "expected true or false");
}

od::object getObject(od::value& v, std::string_view what)
{
    return take(v.get_object(), what, "expected an object");
}

od::array getArray(od::value& v, std::string_view what)
{
    return take(v.get_array(), what, "expected an array");
}

std::string_view key(od::field& f, std::string_view what)
{
    return take(f.unescaped_key(), what, "expected a member name");
}

namespace {

// Depth counts from the value skipValue() was first called on: that value is level 0 and each
// member or item is one deeper, so a value at level 65 fails before its type is looked at.
void skipValue(od::value& v, std::string_view what, int depth)
{
    if (depth > MaxDepth)
        fail(what, "nested deeper than " + std::to_string(MaxDepth) + " levels");
    // Each scalar branch reads its value so that the scalar is checked, not only stepped over.
    switch (take(v.type(), what, "a JSON value")) {
    case od::json_type::object:
        for (auto memberResult : getObject(v, what)) {
            auto member = take(std::move(memberResult), what, "expected a member");
            key(member, what);
            auto value = std::move(member).value();
            skipValue(value, what, depth + 1);
        }
        break;
    case od::json_type::array:
        for (auto itemResult : getArray(v, what)) {
            auto item = take(std::move(itemResult), what, "expected a value");
            skipValue(item, what, depth + 1);
        }
        break;
    case od::json_type::number: take(v.get_number(), what, "expected a number"); break;
    case od::json_type::string: getString(v, what); break;
    case od::json_type::boolean: getBool(v, what); break;
    case od::json_type::null:
        if (!isNull(v, what))
            fail(what, "malformed null");
        break;
    }
}

} // namespace

void skipValue(od::value& v, std::string_view what)
{
    skipValue(v, what, 0);
}

// Runs the whole sequence a reader needs: parse, take the root, walk all of it, then check for
// trailing bytes.
void checkWellFormed(std::string_view text, std::string_view what)
{
    Document doc(text);
    auto root = doc.root(what);
    skipValue(root, what);
    doc.expectEnd(what);
}

// The view points into the text being parsed, so it is valid only as long as that text is.
std::string_view rawJson(od::value& v, std::string_view what)
{
    switch (take(v.type(), what, "a value")) {
    case od::json_type::object: return take(getObject(v, what).raw_json(), what, "an object");
    case od::json_type::array: return take(getArray(v, what).raw_json(), what, "an array");
    default: fail(what, "expected an object or an array");
    }
}

// Members are matched to readers by a linear search, and each reader is called at most once, in
// the order its member appears in the text. After the last member, any required reader not seen
// fails; a reader with required false is simply not called.
void readObject(od::value& v, std::string_view what, std::initializer_list<MemberReader> members)
{
    std::vector<bool> seen(members.size(), false);
    for (auto memberResult : getObject(v, what)) {
        auto member = take(std::move(memberResult), what, "expected a member");
        const std::string_view name = key(member, what);
        std::size_t i = 0;
        for (const auto& m : members) {
            if (m.name == name)
                break;
            ++i;
        }
        if (i == members.size())
            fail(what, "unexpected member \"" + std::string(name) + "\"");
        if (seen[i])
            fail(what, "member \"" + std::string(name) + "\" appears twice");
        seen[i] = true;
        auto value = std::move(member).value();
        members.begin()[i].read(value);
    }
    std::size_t i = 0;
    for (const auto& m : members)
        if (!seen[i++] && m.required)
            fail(what, "missing member \"" + std::string(m.name) + "\"");
}

namespace {

// A parser keeps its buffers (about 6 bytes per byte of the largest text it has read); allocating them
// and faulting them in afresh for every payload made decoding a large answer a fifth slower. Each thread
// keeps the parsers given back to it, enough for Documents alive at once; the memory stays with the
// thread. Fixed slots, so that giving a parser back cannot throw.
struct ParserPool {
    std::array<std::unique_ptr<od::parser>, 4> free;
    std::size_t count = 0;
};
thread_local ParserPool parserPool;

} // namespace

Document::PooledParser::PooledParser()
    : parser_(parserPool.count > 0 ? std::move(parserPool.free[--parserPool.count]) : std::make_unique<od::parser>())
{
}

// A Document destroyed on another thread than it was made on (a coroutine resumed elsewhere) hands its
// parser to that thread's pool.
Document::PooledParser::~PooledParser()
{
    // When all four slots are full the parser is not kept, and unique_ptr destroys it with its
    // buffers.
    if (parserPool.count < parserPool.free.size())
        parserPool.free[parserPool.count++] = std::move(parser_);
}

// owned_ is declared before parser_ and doc_, so it is built first and destroyed after doc_; the
// copy gives simdjson its padding whatever the caller's buffer is.
Document::Document(std::string_view text) : owned_(text)
{
    if (auto error = parser_->iterate(owned_).get(doc_); error != simdjson::SUCCESS)
        fail("JSON text", simdjson::error_message(error));
}

// In the in-place case owned_ stays empty and doc_ reads the caller's string, which must then stay
// alive and unchanged for the life of the Document.
Document::Document(const std::string& text)
{
    simdjson::padded_string_view view;
    if (text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING) {
        view = simdjson::padded_string_view(text.data(), text.size(), text.capacity());
    } else {
        owned_ = simdjson::padded_string(text);
        view = owned_;
    }
    if (auto error = parser_->iterate(view).get(doc_); error != simdjson::SUCCESS)
        fail("JSON text", simdjson::error_message(error));
}

od::value Document::root(std::string_view what)
{
    // Checking the type first gives a scalar or null root the message below instead of a simdjson
    // error text.
    const auto type = take(doc_.type(), what, "a JSON value");
    if (type != od::json_type::object && type != od::json_type::array)
        fail(what, "expected an object or an array");
    return take(doc_.get_value(), what, "expected an object or an array");
}

void Document::expectEnd(std::string_view what)
{
    // In bounds after the root has been consumed means something follows it.
    if (doc_.current_location().error() == simdjson::SUCCESS)
        fail(what, "unexpected bytes after the end of the value");
}

} // namespace zelvan::json
