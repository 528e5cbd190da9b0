/*
 * Verifies a signed setup package and returns a view of its program bytes. The package is split
 * from its end into the program, a 64-byte signature, a 4-byte big-endian version and the marker.
 * The marker and version are compared first. Then the Ed25519 signature is checked over the domain
 * text, the version bytes and the program together.
 */
#include "app/SetupPackage.h"

#include <sodium.h>

#include <array>

namespace zelvan {

namespace {

constexpr std::string_view Marker = "ZLVSIG01";
// Thirteen bytes including the trailing zero, given by explicit length because a plain literal
// would end at the zero.
constexpr std::string_view Domain{"ZELVAN-SETUP\0", 13};
constexpr std::size_t SignatureBytes = crypto_sign_BYTES;
constexpr std::size_t VersionBytes = 4;
static_assert(SignatureBytes + VersionBytes + Marker.size() == SetupTrailerBytes);

using PublicKey = std::array<unsigned char, crypto_sign_PUBLICKEYBYTES>;

const unsigned char* bytes(std::string_view s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Exactly 64 hexadecimal digits, nothing around them.
bool parsePublicKey(std::string_view hex, PublicKey& key)
{
    // Each key byte takes two digits, so any other length is refused before decoding. The checks
    // on length and end reject stray characters where sodium_hex2bin would stop.
    if (hex.size() != 2 * key.size())
        return false;
    std::size_t length = 0;
    const char* end = nullptr;
    return sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, &length, &end) == 0
        && length == key.size() && end == hex.data() + hex.size();
}

std::uint32_t bigEndian(std::string_view four)
{
    std::uint32_t v = 0;
    // The bytes 00 00 01 2C give 300.
    for (const char c : four)
        v = (v << 8) | static_cast<unsigned char>(c);
    return v;
}

SetupCheck refuse(SetupRefusal refusal, std::string reason)
{
    return SetupCheck{refusal, std::move(reason), {}};
}

} // namespace

SetupCheck checkSetupPackage(std::string_view package, std::int32_t announcedVersion, std::string_view publicKeyHex)
{
    PublicKey key{};
    if (sodium_init() < 0 || !parsePublicKey(publicKeyHex, key))
        return refuse(SetupRefusal::NoPublicKey, "this build has no valid update public key (64 hexadecimal digits)");
    if (package.size() < SetupTrailerBytes)
        return refuse(SetupRefusal::TooShort, "the package has " + std::to_string(package.size())
                                                  + " bytes, fewer than its 76-byte trailer");
    // For a 1000-byte package n is 924: the signature runs from 924 to 987, the version from 988
    // to 991 and the marker from 992 to 999.
    const std::size_t n = package.size() - SetupTrailerBytes;
    const std::string_view program = package.substr(0, n);
    const std::string_view signature = package.substr(n, SignatureBytes);
    const std::string_view version = package.substr(n + SignatureBytes, VersionBytes);
    if (package.substr(n + SignatureBytes + VersionBytes) != Marker)
        return refuse(SetupRefusal::NoMarker, "the package does not end with the marker ZLVSIG01");
    const std::uint32_t signedVersion = bigEndian(version);
    // A zero or negative announced version refuses every package.
    if (announcedVersion <= 0 || signedVersion != static_cast<std::uint32_t>(announcedVersion))
        return refuse(SetupRefusal::OtherVersion, "the package is signed for version " + std::to_string(signedVersion)
                                                      + ", the server announced version "
                                                      + std::to_string(announcedVersion));
    // The signature covers the domain text, the version and the program as one message.
    std::string message;
    message.reserve(Domain.size() + VersionBytes + n);
    message.append(Domain).append(version).append(program);
    if (crypto_sign_verify_detached(bytes(signature), bytes(message), message.size(), key.data()) != 0)
        return refuse(SetupRefusal::BadSignature, "the signature does not verify with this build's update public key");
    // The accepted view points into `package`, so it stays valid only while the caller keeps that
    // buffer.
    return SetupCheck{SetupRefusal::None, {}, program};
}

} // namespace zelvan
