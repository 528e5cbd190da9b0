/*
 * Type 2 may use any positive account, type 1 only those in served, and every other type only its
 * own.
 */
#include "server/dispatch/Principal.h"

#include <algorithm>

namespace zelvan::server {

bool Principal::mayUseAccount(std::int32_t carino) const
{
    if (carino <= 0)
        return false;
    if (userType == 2)
        return true;
    if (userType == 1)
        return std::find(served.begin(), served.end(), carino) != served.end();
    return carino == account;
}

} // namespace zelvan::server
