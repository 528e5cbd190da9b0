#pragma once
#include "server/storage/Sqlite.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The new-user and password-change requests of the mail operations (storage istek). Failures
// throw std::runtime_error with a text for the administrator; callers hold the transaction.
namespace zelvan::server::admin {

struct OpenRequest {
    std::int64_t id = 0;
    int kind = 0; // 1 new user, 2 password change
    std::string created;
    std::string computerId;
    std::string knownUser; // the session's user, "" for an anonymous request
    std::string requestedName;
    std::string company;
    std::string email;
};
std::vector<OpenRequest> openRequests(sqlite::Database& db);

// What the administrator decides for a new user: its type and home account.
struct NewUserChoice {
    int type = 0;
    std::optional<std::string> accountCode; // required for dealer types 0, 3 and 4
};

// Carries out an open request and says what was done: a new user with the requested password and
// its workstation; a workstation for a known user; a user's new password. The stored hash is
// cleared either way.
std::string approveRequest(sqlite::Database& db, std::int64_t id, const std::optional<NewUserChoice>& choice,
                           const std::string& approver);
void rejectRequest(sqlite::Database& db, std::int64_t id, const std::string& approver);

} // namespace zelvan::server::admin
