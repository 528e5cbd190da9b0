/*
 * Escapes text for HTML in one pass. The five markup characters become entities, and tab and
 * newline pass through unchanged. Other control characters and DEL become U+FFFD. Each byte from
 * 0x80 up goes to sequenceLength, which either accepts a whole well-formed UTF-8 sequence, copied
 * as it is, or rejects that lead byte alone.
 */
#include "server/web/Html.h"

#include <cstddef>

namespace zelvan::server {

namespace {

// The UTF-8 bytes of U+FFFD, so each rejected byte or control character costs three output bytes.
constexpr std::string_view replacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at the start of text, 0 when it is not one
// (overlong forms, surrogates and values above U+10FFFF included).
std::size_t sequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    // This is the default continuation range. The E0, ED, F0 and F4 leads narrow only the second
    // byte, so E0 80 80 (overlong) and ED A0 80 (surrogate) fail at the check below.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

} // namespace

std::string escapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = sequenceLength(text.substr(i));
            if (length == 0) {
                out += replacement;
                // Only the lead byte is dropped and the scan restarts at the next byte, so C3 41
                // yields U+FFFD and then A.
                ++i;
            } else {
                out += text.substr(i, length);
                i += length;
            }
            continue;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        case '\t':
        case '\n': out += static_cast<char>(c); break;
        default:
            if (c < 0x20 || c == 0x7F)
                out += replacement;
            else
                out += static_cast<char>(c);
        }
        ++i;
    }
    return out;
}

} // namespace zelvan::server
