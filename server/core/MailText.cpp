/*
 * Text helpers for the mail operations. A UTF-8 decoder and encoder with a small case table make
 * loginUpperCase, commaTextLines splits the client's comma-text form, and hasMailForm,
 * looksLikeAddress and oneLine check addresses or keep values on one line.
 */
#include "server/core/MailText.h"

#include <algorithm>

namespace zelvan::server::mailtext {

namespace {

// Lower-case letters and their capitals, as ranges: every code point (step 1) or every other one
// from `first` (step 2) moves by `delta`. Latin, Greek and Cyrillic letters, simple case mapping.
struct CaseRange {
    char32_t first;
    char32_t last;
    int step;
    int delta;
};
constexpr CaseRange UpperCase[] = {
    {0x0061, 0x007A, 1, -32},  {0x00B5, 0x00B5, 1, 743},  {0x00E0, 0x00F6, 1, -32},  {0x00F8, 0x00FE, 1, -32},
    {0x00FF, 0x00FF, 1, 121},  {0x0101, 0x012F, 2, -1},   {0x0131, 0x0131, 1, -232}, {0x0133, 0x0137, 2, -1},
    {0x013A, 0x0148, 2, -1},   {0x014B, 0x0177, 2, -1},   {0x017A, 0x017E, 2, -1},   {0x017F, 0x017F, 1, -300},
    {0x03AC, 0x03AC, 1, -38},  {0x03AD, 0x03AF, 1, -37},  {0x03B1, 0x03C1, 1, -32},  {0x03C2, 0x03C2, 1, -31},
    {0x03C3, 0x03CB, 1, -32},  {0x03CC, 0x03CC, 1, -64},  {0x03CD, 0x03CE, 1, -63},  {0x0430, 0x044F, 1, -32},
    {0x0450, 0x045F, 1, -80},
};

char32_t upper(char32_t c)
{
    // The first range that holds c at a multiple of its step wins; with step 2 the code points in
    // between are left alone, and c comes back unchanged when no range matches.
    for (const CaseRange& r : UpperCase)
        if (c >= r.first && c <= r.last && (c - r.first) % static_cast<char32_t>(r.step) == 0)
            return static_cast<char32_t>(static_cast<int>(c) + r.delta);
    return c;
}

// Decodes the UTF-8 sequence at `i`; false (and nothing consumed) for a malformed one.
bool decode(std::string_view s, std::size_t& i, char32_t& out)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t length = 0;
    if (lead < 0x80)
        length = 1;
    else if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length == 0 || i + length > s.size())
        return false;
    // The lead keeps 7 bits for 1 byte, then 0x7F >> length bits: 0x1F for 2 bytes, 0x0F for 3,
    // 0x07 for 4. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    char32_t c = length == 1 ? lead : static_cast<char32_t>(lead & (0x7F >> length));
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return false;
        c = (c << 6) | (b & 0x3Fu);
    }
    // i moves only on success, so the caller can pass the failing byte on by itself.
    i += length;
    out = c;
    return true;
}

void encode(char32_t c, std::string& out)
{
    // The byte count follows the value: under 0x80 one byte, under 0x800 two, under 0x10000 three,
    // otherwise four.
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool blankOrControl(char c)
{
    // A zero byte is not a blank here, so it stays inside an item.
    return c != '\0' && static_cast<unsigned char>(c) <= ' ';
}

} // namespace

std::string loginUpperCase(std::string_view utf8)
{
    std::string out;
    // The reservation is only a guess: a letter and its capital may take different numbers of
    // bytes, as with "ı" and "I".
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        if (decode(utf8, i, c))
            encode(upper(c), out);
        else
            out.push_back(utf8[i++]); // kept as it came
    }
    return out;
}

// Follows the client library's own reading of the form, so that what its writer produced comes back
// unchanged: blanks around items are skipped, a quoted item ends at its closing quote.
std::vector<std::string> commaTextLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && blankOrControl(text[i]))
            ++i;
    };
    skipBlanks();
    while (i < text.size()) {
        std::string item;
        // Inside quotes, a doubled quote gives one quote, and an item without a closing quote runs
        // to the end of the text.
        if (text[i] == '"') {
            for (++i; i < text.size(); ++i) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        item.push_back('"');
                        ++i;
                    } else {
                        ++i;
                        break;
                    }
                } else {
                    item.push_back(text[i]);
                }
            }
        } else {
            const std::size_t start = i;
            // An unquoted item ends at a blank, a control character or a comma, so "a b" gives two
            // items.
            while (i < text.size() && !blankOrControl(text[i]) && text[i] != ',')
                ++i;
            item.assign(text.substr(start, i - start));
        }
        lines.push_back(std::move(item));
        skipBlanks();
        // A comma after an item is consumed; a second comma then starts an empty unquoted item, so
        // "a,,b" gives a, an empty item and b.
        if (i < text.size() && text[i] == ',') {
            ++i;
            // Without this, "a," would give only a, since the loop ends at the end of the text.
            if (i == text.size())
                lines.emplace_back(); // a trailing comma ends with an empty item
            skipBlanks();
        }
    }
    return lines;
}

bool hasMailForm(std::string_view text)
{
    const std::size_t at = text.find('@');
    // at > 0 needs text before the "@", at + 1 < size needs text after it, and the second search
    // allows only one "@".
    return at != std::string_view::npos && at > 0 && at + 1 < text.size()
        && text.find('@', at + 1) == std::string_view::npos;
}

bool looksLikeAddress(std::string_view text)
{
    // 254 characters is the longest address accepted.
    if (!hasMailForm(text) || text.size() > 254)
        return false;
    constexpr std::string_view Specials = "<>()[],;:\"\\";
    for (const char c : text)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F || Specials.find(c) != std::string_view::npos)
            return false;
    const std::string_view domain = text.substr(text.find('@') + 1);
    const std::size_t dot = domain.find('.');
    // hasMailForm has already made the domain non-empty, so front and back can be read.
    return dot != std::string_view::npos && domain.front() != '.' && domain.back() != '.'
        && domain.find("..") == std::string_view::npos;
}

std::string oneLine(std::string_view text)
{
    std::string out(text);
    // Unlike blankOrControl, a blank counts as fine here and stays as it is; only bytes below it
    // and DEL are replaced.
    auto control = [](char c) { return static_cast<unsigned char>(c) < ' ' || c == 0x7F; };
    std::replace_if(out.begin(), out.end(), control, ' ');
    return out;
}

} // namespace zelvan::server::mailtext
