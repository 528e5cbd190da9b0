#pragma once
#include "remote/LocalTable.h"
#include "server/storage/Sqlite.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Row sets described as data: each column's name, wire type, declared size and the SQL expression
// that yields it.
namespace zelvan::server::basket {

struct RowColumn {
    std::string_view name;
    FieldType type;
    std::int32_t size; // declared width of string columns, else 0
    // An empty expression marks the item's stock state, computed from the quantities of the item table
    // (aliased t) that selectOf() appends after the listed columns.
    std::string_view sql;
};

// "SELECT <expressions> " of the columns, in their order; the caller appends the FROM part.
std::string selectOf(std::span<const RowColumn> columns);
// The rows of a statement prepared from selectOf(columns) and bound by the caller.
LocalTable rowsOf(sqlite::Statement& s, std::span<const RowColumn> columns);

// The basket of an account in the basket grid's order of columns, lines in the order they were put
// in. Quantities in stock are those of the item only when `exactQuantities`, else 0.
LocalTable basketRows(sqlite::Database& db, std::int32_t account, bool exactQuantities);

} // namespace zelvan::server::basket
