#pragma once
#include "remote/LocalTable.h"
#include "server/dispatch/Principal.h"
#include "server/storage/Sqlite.h"

#include <cstdint>
#include <string>

// The accounts a representative works for, and the customer row set of the desk (operations.md 1.12).
namespace zelvan::server {

// Statements over the session's permitted accounts hold the condition
//   (?1 OR <account column> IN (SELECT value FROM json_each(?2)))
// and bind ?1 and ?2 here: every account for type 2, the served accounts of the session otherwise.
void bindPermitted(sqlite::Statement& s, const Principal& p);

// The customer rows of the accounts `selected` yields (number, name), ordered by normalised name, at
// most 1,000.
LocalTable customerRows(sqlite::Database& db, sqlite::Statement& selected);

// The start of the window, `days` before `now`, in which a dispatched order counts on the desk, as a
// stored date-time.
std::string dispatchWindowStart(sqlite::Database& db, int days, const std::string& now);

} // namespace zelvan::server
