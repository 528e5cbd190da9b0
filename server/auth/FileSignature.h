#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The signed setup package of DosyaIndir: the setup program followed by a 76-byte trailer
// (Ed25519 signature, version number, marker). docs/signing.md describes the whole chain.
namespace zelvan::server::setup {

constexpr std::size_t PublicKeyBytes = 32;
constexpr std::size_t SecretKeyBytes = 64;
constexpr std::size_t SignatureBytes = 64;
constexpr std::size_t TrailerBytes = 76;
constexpr std::int64_t MaxSetupBytes = std::int64_t{512} * 1024 * 1024;
constexpr std::string_view Marker = "ZLVSIG01";

// What the signature covers before the setup bytes: "ZELVAN-SETUP", a zero byte and the version
// number in 4 bytes big-endian. Binding the version stops an old, validly signed setup from being
// offered as a newer one.
std::string signedPrefix(std::int32_t version);

// Ed25519 over a whole message (signedPrefix followed by the setup bytes).
std::string sign(std::string_view message, std::string_view secretKey);
bool verify(std::string_view message, std::string_view signature, std::string_view publicKey);

// The trailer appended to the setup bytes: signature, version big-endian, marker.
std::string trailer(std::string_view signature, std::int32_t version);

} // namespace zelvan::server::setup
