#pragma once
#include "server/storage/Sqlite.h"

#include <cstdint>
#include <string>
#include <string_view>

// Files the administration command reads and stores. Failures throw std::runtime_error.
namespace zelvan::server::admin {

// The whole file; refused when it is empty or larger than `maxBytes`. `what` names it in messages.
std::string readFile(const std::string& path, std::int64_t maxBytes, std::string_view what);
// The same, appended to `out`.
void appendFile(std::string& out, const std::string& path, std::int64_t maxBytes, std::string_view what);

// Fills a cell inserted as zeroblob(size) in pieces, so that a large file is not copied again
// into a bound parameter.
void writeBlob(sqlite::Database& db, const char* table, const char* column, std::int64_t row, std::string_view bytes);

// SHA-256 as stored in the tables' sha256 columns (32 bytes).
std::string sha256(std::string_view bytes);
std::string toHex(std::string_view bytes);

} // namespace zelvan::server::admin
