/*
 * Holds the non-template marshalling helpers: naming the element being read, checking a type name,
 * and recognising a whole text that is null.
 */
#include "records/Marshal.h"

namespace zelvan {

namespace marshal {

std::string context(std::string_view typeName, std::string_view part)
{
    std::string text(typeName);
    text += '.';
    text += part;
    return text;
}

void checkTypeName(json::od::value& v, std::string_view expected)
{
    const std::string what = context(expected, "type");
    const std::string_view actual = json::getString(v, what);
    if (actual != expected)
        json::fail(what, "type name is \"" + std::string(actual) + "\", expected \"" + std::string(expected) + "\"");
}

} // namespace marshal

bool jsonIsNull(std::string_view text)
{
    // Only these four whitespace characters are trimmed, so " null " counts as null and "nullx"
    // does not.
    constexpr std::string_view space = " \t\r\n";
    const auto from = text.find_first_not_of(space);
    if (from == std::string_view::npos)
        return false;
    const auto to = text.find_last_not_of(space);
    return text.substr(from, to - from + 1) == "null";
}

} // namespace zelvan
