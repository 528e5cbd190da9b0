#pragma once
#include "server/storage/Sqlite.h"

#include <cstdint>
#include <string>
#include <string_view>

// Signing keys, setup signatures and published client versions (docs/signing.md). Failures throw
// std::runtime_error with a text for the administrator.
namespace zelvan::server::admin {

struct KeyPair {
    std::string publicKey; // 32 bytes
    std::string secretKey; // 64 bytes, libsodium's form (seed followed by the public key)
};
KeyPair generateKeyPair();

// The secret key file holds the 64-byte secret key as 128 hexadecimal digits and a line end and is
// readable by its owner only. Writing refuses to replace an existing file; reading refuses a file
// others may read, a malformed one, and one whose halves do not belong together.
void writeSecretKeyFile(const std::string& path, std::string_view secretKey);
std::string readSecretKeyFile(const std::string& path);
// The public half of a secret key.
std::string publicKeyOf(std::string_view secretKey);
// 64 hexadecimal digits to the 32-byte key.
std::string publicKeyFromHex(std::string_view hex);

// A signature file holds the 64 bytes of the signature as they are.
std::string readSignatureFile(const std::string& path);
void writeSignatureFile(const std::string& path, std::string_view signature);

// A setup program read for signing or publishing: the signed prefix directly followed by the
// program, in one buffer, so that the largest programs are held in memory once.
class SignedSetup {
public:
    SignedSetup(const std::string& path, std::int32_t version);
    std::int32_t version() const noexcept { return version_; }
    std::string_view message() const noexcept { return message_; }
    std::string_view program() const noexcept;

private:
    std::int32_t version_;
    std::string message_;
};

std::string signSetup(const SignedSetup& setup, std::string_view secretKey);

// Stores the version as published after its signature has verified with the public key; refuses a
// number that exists or is not above the newest published one.
void publishVersion(sqlite::Database& db, const SignedSetup& setup, std::string_view signature,
                    std::string_view publicKey);

} // namespace zelvan::server::admin
