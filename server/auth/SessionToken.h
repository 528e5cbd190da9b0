#pragma once
#include <string>
#include <string_view>

namespace zelvan::server {

// A new random session token: 32 bytes from the system's generator in URL-safe base64 (43 characters).
std::string newSessionToken();
// What the store keeps instead of the token itself (SHA-256, 32 raw bytes), so a copy of the
// database does not hand out live sessions.
std::string tokenDigest(std::string_view token);

} // namespace zelvan::server
