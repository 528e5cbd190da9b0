#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace zelvan {

// Column types of a row set and a local table.
enum class FieldType : std::uint8_t { Int32, Int64, Double, Currency, Bcd, String, Date, DateTime, Boolean, Blob };

// How a column keeps its cells: whole numbers (int32, int64, boolean), floating point (double,
// currency, BCD, date and date-time as day numbers since 1899-12-30) or bytes (string, blob).
enum class Storage : std::uint8_t { Integer, Real, Bytes };

std::string_view fieldTypeName(FieldType type) noexcept;
std::optional<FieldType> fieldTypeFromName(std::string_view name) noexcept;
Storage storageOf(FieldType type) noexcept;

} // namespace zelvan
