/*
 * Appends JSON to out_ as calls arrive; counts_ holds one counter per open object or array, and
 * afterKey_ marks that a key was just written, which together decide where commas go. Callers must
 * pair each begin with its end and follow each key with exactly one value.
 */
#include "records/JsonWriter.h"

#include "records/DecodeError.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>

namespace zelvan {

// A key counts as the member's entry, and the value after it writes no comma. For {"a":1,"b":2},
// key a sees count 0, value 1 is passed by afterKey_, and key b sees count 1 and writes the comma.
// At top level there is no counter, so no comma is written.
void JsonWriter::beforeValue()
{
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!counts_.empty() && counts_.back()++ > 0)
        out_ += ',';
}

void JsonWriter::beginObject()
{
    beforeValue();
    out_ += '{';
    counts_.push_back(0);
}

void JsonWriter::endObject()
{
    counts_.pop_back();
    out_ += '}';
}

void JsonWriter::beginArray()
{
    beforeValue();
    out_ += '[';
    counts_.push_back(0);
}

void JsonWriter::endArray()
{
    counts_.pop_back();
    out_ += ']';
}

void JsonWriter::key(std::string_view name)
{
    string(name);
    out_ += ':';
    afterKey_ = true;
}

void JsonWriter::string(std::string_view text)
{
    // Validation comes before beforeValue(), so a rejected text leaves out_ and the comma state
    // untouched.
    if (!simdjson::validate_utf8(text.data(), text.size()))
        throw EncodeError("text is not valid UTF-8");
    beforeValue();
    static constexpr char hex[] = "0123456789abcdef";
    out_ += '"';
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out_.append(text.substr(plainFrom, i - plainFrom));
        plainFrom = i + 1;
        switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
            out_ += "\\u00";
            out_ += hex[c >> 4];
            out_ += hex[c & 0xF];
        }
    }
    out_.append(text.substr(plainFrom));
    out_ += '"';
}

void JsonWriter::integer(std::int64_t value)
{
    beforeValue();
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out_.append(buf, res.ptr);
}

void JsonWriter::unsignedInteger(std::uint64_t value)
{
    beforeValue();
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out_.append(buf, res.ptr);
}

void JsonWriter::number(double value)
{
    if (!std::isfinite(value))
        throw EncodeError("number is not finite");
    beforeValue();
    char buf[32];
    // Shortest form that reads back to the same double.
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out_.append(buf, res.ptr);
}

void JsonWriter::boolean(bool value)
{
    beforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::null()
{
    beforeValue();
    out_ += "null";
}

void JsonWriter::raw(std::string_view json)
{
    beforeValue();
    out_.append(json);
}

} // namespace zelvan
