/*
 * Reduces a name to a plain file name by walking it one UTF-8 character at a time. sequenceLength
 * and wellFormed decide what is a character, isControl picks out control characters, and
 * plainFileName applies the path, dot, reserved-character and length rules. isPlainFileName checks
 * a name by whether that reduction leaves it unchanged.
 */
#include "server/core/FileNames.h"

namespace zelvan::server {

namespace {

// Length of the UTF-8 sequence starting with `lead`, 0 for a byte that cannot start one.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // C0 and C1 are not accepted as leads, and neither is anything from F5 up; those get 0.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool wellFormed(std::string_view s, std::size_t at, std::size_t length)
{
    // A length of 0 and a sequence cut off by the end both count as malformed.
    if (length == 0 || at + length > s.size())
        return false;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80)
            return false;
    return true;
}

bool isControl(std::string_view character)
{
    const auto first = static_cast<unsigned char>(character[0]);
    // A single byte is a control character when it is below a blank or DEL.
    if (character.size() == 1)
        return first < 0x20 || first == 0x7F;
    // U+0080 to U+009F are encoded C2 80 to C2 9F.
    return first == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

} // namespace

std::string plainFileName(std::string_view name, std::string_view fallback)
{
    // "C:\dir\a.txt" keeps only "a.txt".
    const std::size_t separator = name.find_last_of("/\\:");
    if (separator != std::string_view::npos)
        name.remove_prefix(separator + 1);
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size() && characters < MaxFileNameCharacters;) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(name[i]));
        // A continuation byte on its own has length 0, so each one is dropped singly.
        if (!wellFormed(name, i, length)) {
            ++i; // a stray byte is dropped
            continue;
        }
        const std::string_view character = name.substr(i, length);
        i += length;
        if (isControl(character))
            continue;
        // A dot is dropped at the start or after a dot: "..a..b" gives "a.b".
        if (character == "." && (out.empty() || out.back() == '.'))
            continue;
        // The reserved set is ASCII, so the bytes of a multi-byte character never match it.
        if (character.find_first_of("<>\"|?*") != std::string_view::npos)
            out.push_back('_');
        else
            out.append(character);
        // The limit counts characters, so 120 of them may take up to 480 bytes.
        ++characters;
    }
    return out.empty() ? std::string(fallback) : out;
}

bool isPlainFileName(std::string_view name)
{
    // With an empty fallback, a name that reduces to nothing can never equal the non-empty name.
    return !name.empty() && plainFileName(name, "") == name;
}

} // namespace zelvan::server
