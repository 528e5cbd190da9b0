#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The client's check of a downloaded setup package (docs/signing.md, section 4): the setup program
// followed by a 76-byte trailer holding its Ed25519 signature, the version number big-endian and the
// marker "ZLVSIG01". Nothing of a package is run unless this check accepts it.
namespace zelvan {

inline constexpr std::size_t SetupTrailerBytes = 76;
inline constexpr std::int64_t MaxSetupBytes = std::int64_t{512} * 1024 * 1024;
// The largest package a server may announce; anything above cannot hold a valid setup program.
inline constexpr std::int64_t MaxSetupPackageBytes = MaxSetupBytes + static_cast<std::int64_t>(SetupTrailerBytes);

enum class SetupRefusal {
    None,          // accepted
    NoPublicKey,   // the build has no valid public key: nothing is ever run
    TooShort,      // shorter than the trailer
    NoMarker,      // the last 8 bytes are not the marker
    OtherVersion,  // signed for another version than the login announced
    BadSignature,  // the signature does not verify for this program, version and key
};

struct SetupCheck {
    SetupRefusal refusal = SetupRefusal::None;
    std::string reason;     // why it was refused, for the log and the screen; empty when accepted
    std::string_view setup; // the setup program's bytes, a view into the checked package; empty when refused

    bool accepted() const noexcept { return refusal == SetupRefusal::None; }
};

// Checks `package` as received against the version the login announced and the public key of the
// build (64 hexadecimal digits). An empty or malformed key refuses every package.
SetupCheck checkSetupPackage(std::string_view package, std::int32_t announcedVersion, std::string_view publicKeyHex);

} // namespace zelvan
