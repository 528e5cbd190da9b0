#pragma once
#include "server/storage/Sqlite.h"

#include <cstdint>
#include <string>
#include <string_view>

// Looking up and changing users and accounts for the administration command. Failures throw
// std::runtime_error with a text for the administrator; callers hold the transaction.
namespace zelvan::server::admin {

// Whether a name can be typed at the login: as the login field upper-cases it, 1 to 30
// characters, no blanks or control characters.
bool isLoginName(std::string_view name);

std::int64_t userByName(sqlite::Database& db, const std::string& name);
std::int32_t accountByCode(sqlite::Database& db, const std::string& code);
int userType(sqlite::Database& db, std::int64_t user);

// Replaces the password hash and ends the user's open sessions.
void setPasswordHash(sqlite::Database& db, std::int64_t user, const std::string& hash);
// Deactivates the user and ends its open sessions.
void disableUser(sqlite::Database& db, std::int64_t user);
// Accounts of users of type 4 get no campaign prices.
void excludeFromCampaigns(sqlite::Database& db, std::int32_t account);

} // namespace zelvan::server::admin
