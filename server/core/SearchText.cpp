/*
 * Folds text for search by walking it byte by byte: ASCII letters become capitals, the two-byte
 * letters of the table become one Latin capital, and runs of bytes up to the blank and DEL become
 * a single blank. kodNorm keeps only the capitals and digits of that result, and characterCount
 * counts UTF-8 code points.
 */
#include "server/core/SearchText.h"

#include <array>
#include <utility>

namespace zelvan::server {

namespace {

// Two-byte UTF-8 sequences of the letters that fold, and their Latin capital.
constexpr std::array<std::pair<std::string_view, char>, 18> Folds{{
    {"ç", 'C'}, {"Ç", 'C'}, {"ğ", 'G'}, {"Ğ", 'G'}, {"ı", 'I'}, {"İ", 'I'},
    {"ö", 'O'}, {"Ö", 'O'}, {"ş", 'S'}, {"Ş", 'S'}, {"ü", 'U'}, {"Ü", 'U'},
    {"â", 'A'}, {"Â", 'A'}, {"î", 'I'}, {"Î", 'I'}, {"û", 'U'}, {"Û", 'U'},
}};

} // namespace

std::string aramaNorm(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool pendingBlank = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c <= ' ' || c == 0x7F) {
            // The blank is remembered only once something has been written, and it is emitted only
            // before the next visible character, so leading and trailing runs vanish: "  fren \t
            // balata " gives "FREN BALATA".
            pendingBlank = !out.empty();
            ++i;
            continue;
        }
        if (pendingBlank) {
            out += ' ';
            pendingBlank = false;
        }
        if (c < 0x80) {
            out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
            ++i;
            continue;
        }
        bool folded = false;
        // ASCII i is already capitalised above, so the table holds only two-byte letters. A byte
        // that starts none of them is copied alone, and the rest of its sequence follows byte by
        // byte, unchanged, on later passes.
        for (const auto& [letter, latin] : Folds) {
            if (text.substr(i, letter.size()) == letter) {
                out += latin;
                i += letter.size();
                folded = true;
                break;
            }
        }
        if (!folded)
            out += text[i++];
    }
    return out;
}

std::string kodNorm(std::string_view text)
{
    std::string out;
    // Filtering runs after folding, so a folded letter such as ş survives as S, while bytes of
    // other non-ASCII characters are dropped.
    for (char c : aramaNorm(text))
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            out += c;
    return out;
}

std::size_t characterCount(std::string_view utf8)
{
    std::size_t n = 0;
    for (const char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80; // continuation bytes do not start a character
    return n;
}

} // namespace zelvan::server
