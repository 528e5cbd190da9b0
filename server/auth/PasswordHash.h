#pragma once
#include <string>
#include <string_view>

namespace zelvan::server {

// Argon2id in libsodium's self-describing string form (salt and cost inside the string).
// The cost (2 passes over 19 MiB) keeps a login near 50 ms and bounded in memory under load.
std::string hashPassword(std::string_view password);
// Constant-time check; false for a malformed hash as well.
bool verifyPassword(std::string_view hash, std::string_view password);

} // namespace zelvan::server
