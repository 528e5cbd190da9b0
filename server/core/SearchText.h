#pragma once
#include <string>
#include <string_view>

// Search normalisation: Turkish letters folded to Latin capitals, so that "fren balatası",
// "FREN BALATASI" and "Fren Balatası" meet.
namespace zelvan::server {

// Turkish letters and ASCII letters to Latin capitals (ç→C, ğ→G, ı/i/İ→I, ö→O, ş→S, ü→U, â→A, î→I, û→U),
// every run of blanks and control characters to one blank, trimmed. Other characters stay.
std::string aramaNorm(std::string_view text);
// aramaNorm with everything but A–Z and 0–9 removed: "0 986-452.041" → "0986452041".
std::string kodNorm(std::string_view text);

// Number of characters (UTF-8 code points) of a text; limits of texts count characters, not bytes.
std::size_t characterCount(std::string_view utf8);

} // namespace zelvan::server
