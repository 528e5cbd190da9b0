/*
 * Signs and checks setup packages with libsodium's Ed25519. signedPrefix builds the bytes that
 * precede the program in the signed message, sign and verify work over that whole message, and
 * trailer builds the block appended after the program. The prefix and the trailer write the
 * version through the same big-endian helper.
 */
#include "server/auth/FileSignature.h"

#include <sodium.h>

#include <stdexcept>

namespace zelvan::server::setup {

namespace {

void appendBigEndian(std::string& out, std::int32_t version)
{
    // Shifting the unsigned copy gives defined bytes for any version; 258 becomes 00 00 01 02.
    const auto v = static_cast<std::uint32_t>(version);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFFu));
}

const unsigned char* bytes(std::string_view s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

} // namespace

std::string signedPrefix(std::int32_t version)
{
    // The length 12 copies exactly the text, and the zero byte and 4 version bytes follow, 17
    // bytes in all.
    std::string prefix("ZELVAN-SETUP", 12);
    prefix.push_back('\0');
    appendBigEndian(prefix, version);
    return prefix;
}

std::string sign(std::string_view message, std::string_view secretKey)
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
    if (secretKey.size() != SecretKeyBytes)
        throw std::invalid_argument("an Ed25519 secret key has 64 bytes");
    std::string signature(SignatureBytes, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr, bytes(message), message.size(),
                         bytes(secretKey));
    return signature;
}

bool verify(std::string_view message, std::string_view signature, std::string_view publicKey)
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
    // A signature or key of the wrong size gives false without reaching libsodium, which reads
    // fixed lengths from both pointers.
    return signature.size() == SignatureBytes && publicKey.size() == PublicKeyBytes
        && crypto_sign_verify_detached(bytes(signature), bytes(message), message.size(), bytes(publicKey)) == 0;
}

std::string trailer(std::string_view signature, std::int32_t version)
{
    if (signature.size() != SignatureBytes)
        throw std::invalid_argument("an Ed25519 signature has 64 bytes");
    // 64 signature bytes, 4 version bytes and the 8-character marker give the 76 bytes of
    // TrailerBytes.
    std::string out(signature);
    appendBigEndian(out, version);
    out.append(Marker);
    return out;
}

} // namespace zelvan::server::setup
