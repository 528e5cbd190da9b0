#pragma once
#include <string>
#include <string_view>

namespace zelvan::server {

constexpr std::size_t MaxFileNameCharacters = 120;

// A file name the client can save on the desktop as it is: the part after the last "/", "\" or
// ":", without control characters, with every run of dots made one dot and no dot in front, the
// characters Windows refuses in names (<>"|?*) replaced by "_", at most 120 characters.
// `fallback` when nothing is left.
std::string plainFileName(std::string_view name, std::string_view fallback);
// Whether a name is already plain (and not empty).
bool isPlainFileName(std::string_view name);

} // namespace zelvan::server
