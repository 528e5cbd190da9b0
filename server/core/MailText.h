#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "server/core/SearchText.h"

// Texts of the mail operations and the mail sender.
namespace zelvan::server::mailtext {

// What the login window's password field does to typed letters: the default (not the Turkish)
// Unicode upper-casing, one character to one character: "i" and "ı" become "I", "ş" becomes "Ş".
// Hashing a requested password in this form makes it work at the login.
std::string loginUpperCase(std::string_view utf8);

// The lines of a text in the client's comma-text form: items separated by "," or by blanks, an item
// in double quotes holding commas, blanks and doubled double quotes.
std::vector<std::string> commaTextLines(std::string_view text);

// The rule of the `mail` argument: exactly one "@" with text on both sides.
bool hasMailForm(std::string_view text);
// Safe to put into a mail header or the SMTP envelope: the mail form, no blanks, control or
// special characters, a domain with a dot inside.
bool looksLikeAddress(std::string_view text);

// The text with every control character turned into a blank, so that a value stays on its own
// line of a body or header.
std::string oneLine(std::string_view text);

} // namespace zelvan::server::mailtext
