#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zelvan::server {

// Who is calling, as the server established it at the handshake. Operations take the user and the
// accounts the user may work for from here, never from the identity record the client sends.
struct Principal {
    std::int64_t userId = 0;
    std::string userName;
    int userType = 0;               // MusteriTipi: 0..4; 1 and 2 work for the accounts they serve
    std::int32_t account = 0;       // the user's own customer account
    std::vector<std::int32_t> served; // accounts a user of type 1 may choose (type 2: every account)

    bool worksOnBehalf() const noexcept { return userType == 1 || userType == 2; }
    // Whether the session may work for this account (type 2 also needs the account to exist).
    bool mayUseAccount(std::int32_t carino) const;
};

} // namespace zelvan::server
