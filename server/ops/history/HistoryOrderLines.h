#pragma once
#include "remote/LocalTable.h"
#include "server/storage/Sqlite.h"

#include <string>
#include <string_view>

// The order-line row set (operations.md 1.11).
namespace zelvan::server {

enum class OrderLineSet {
    Detail,   // SiparisAyrintisi: without the last six columns
    Movements // TumSiparislerVer and BakiyelerVer: without CARINO
};

// The statement of order lines: `condition` (WHERE, ORDER BY and LIMIT on `ss` = siparis_satir and
// `s` = siparis) is appended to the shared select; the caller binds its parameters.
std::string orderLineQuery(std::string_view condition);

// The rows of a statement made by orderLineQuery. Exact stock quantities only for representatives.
LocalTable orderLineRows(sqlite::Statement& lines, OrderLineSet set, bool exactQuantities);

} // namespace zelvan::server
