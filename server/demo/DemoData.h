#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zelvan::server {

class Storage;

struct DemoOptions {
    std::int64_t items = 100000;            // catalogue size, up to 1,000,000
    std::vector<std::string> workstations;  // computer IDs registered for the known demo users
    std::string signingKeyFile;             // Ed25519 secret key: publish version 15 signed with it; "" for none
    bool autoRegisterWorkstations = true;   // the demo's convenience; production keeps it off
};

// Fills an empty database with the fictitious demo data set, deterministically. Throws when the
// database already holds accounts.
void seedDemo(Storage& storage, const DemoOptions& options);

} // namespace zelvan::server
