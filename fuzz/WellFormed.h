#pragma once
#include <simdjson.h>

#include <string_view>

// The on-demand readers never look inside what they skip (unknown record fields, json and jsonarray
// values handed on as text); simdjson's DOM parser checks every byte. Numbers it cannot hold (beyond
// 64 bits or the range of a double) are still JSON and pass.
inline bool wellFormedJson(std::string_view text)
{
    static simdjson::dom::parser parser;
    const auto error = parser.parse(text.data(), text.size()).error();
    return error == simdjson::SUCCESS || error == simdjson::NUMBER_ERROR;
}
