/*
 * Turns a Message into the text of an Internet mail: CRLF header lines, a subject split into
 * base64 encoded words, and a base64 body cut into 76-character lines.
 */
#include "server/mail/MailMessage.h"

#include <sodium.h>

#include <algorithm>

namespace zelvan::server::mail {

namespace {

constexpr std::size_t Base64Line = 76;
constexpr std::size_t EncodedWordBytes = 45; // 60 characters of base64 keep each header line short

std::string base64(std::string_view bytes)
{
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1); // terminating zero
    return out;
}

// Encoded words of at most EncodedWordBytes bytes each, never splitting a UTF-8 sequence, on
// folded lines.
std::string encodedWords(std::string_view text)
{
    std::string out;
    while (!text.empty()) {
        std::size_t n = std::min(text.size(), EncodedWordBytes);
        // Backs off while the next byte is a UTF-8 continuation byte; with a two-byte letter at
        // bytes 44 and 45, n drops from 45 to 44 and the letter starts the next word.
        while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
        if (!out.empty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + base64(text.substr(0, n)) + "?=";
        text.remove_prefix(n);
    }
    return out;
}

std::string crlfLines(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue; // the "\n" that follows makes the line end
        // A lone CR or LF becomes CRLF, so mixed line ends come out uniform.
        if (text[i] == '\n' || text[i] == '\r')
            out += "\r\n";
        else
            out.push_back(text[i]);
    }
    return out;
}

std::string rfc5322Date(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    // %z gives the local offset that matches the local time from localtime_r.
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S %z", &local);
    return text;
}

} // namespace

std::string compose(const Message& m)
{
    std::string out;
    out += "Date: " + rfc5322Date(m.date) + "\r\n";
    out += "From: <" + m.from + ">\r\n";
    out += "To: <" + m.to + ">\r\n";
    if (!m.replyTo.empty())
        out += "Reply-To: <" + m.replyTo + ">\r\n";
    out += "Subject: " + encodedWords(m.subject) + "\r\n";
    out += "Message-ID: <" + m.messageId + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "\r\n";
    const std::string encoded = base64(crlfLines(m.body));
    // An empty body leaves nothing after the blank separator line.
    for (std::size_t i = 0; i < encoded.size(); i += Base64Line)
        out += encoded.substr(i, Base64Line) + "\r\n";
    return out;
}

} // namespace zelvan::server::mail
