/*
 * Makes random session tokens as URL-safe base64 and the SHA-256 digests under which they are
 * stored.
 */
#include "server/auth/SessionToken.h"

#include <sodium.h>

#include <stdexcept>

namespace zelvan::server {

std::string newSessionToken()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // The length includes the terminator: 32 bytes encode to 43 characters plus one zero byte.
    char text[sodium_base64_ENCODED_LEN(sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(text, sizeof text, bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    return text;
}

std::string tokenDigest(std::string_view token)
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    // The digest is deterministic, so presenting the same token always finds the same stored
    // value.
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

} // namespace zelvan::server
