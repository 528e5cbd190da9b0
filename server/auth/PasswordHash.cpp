/*
 * Hashes and checks passwords through libsodium's Argon2id string functions, initialising
 * libsodium before each call.
 */
#include "server/auth/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace zelvan::server {

namespace {

constexpr unsigned long long OpsLimit = 2;
constexpr std::size_t MemLimit = 19u * 1024u * 1024u;

void initSodium()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

std::string hashPassword(std::string_view password)
{
    initSodium();
    // libsodium writes a zero-terminated string into this buffer, and the return copies it up to
    // that terminator.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), OpsLimit, MemLimit, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return out;
}

bool verifyPassword(std::string_view hash, std::string_view password)
{
    initSodium();
    // A hash that would not fit libsodium's string buffer is refused before copying.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    // The copy supplies the zero terminator the string_view lacks.
    const std::string terminated(hash);
    return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

} // namespace zelvan::server
