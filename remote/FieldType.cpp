/*
 * Maps each FieldType to its wire name and its storage class using one constant table. Lookup by
 * type indexes the table directly, while lookup by name scans it.
 */
#include "remote/FieldType.h"

#include <array>
#include <utility>

namespace zelvan {

namespace {

struct TypeInfo {
    FieldType type;
    std::string_view name;
    Storage storage;
};

// Entry i must describe the enum value i (Int32 = 0 to Blob = 9), because info() indexes this
// array by the enum value. A new type must be appended in enum order.
constexpr std::array<TypeInfo, 10> Types{{
    {FieldType::Int32, "int32", Storage::Integer},
    {FieldType::Int64, "int64", Storage::Integer},
    {FieldType::Double, "double", Storage::Real},
    {FieldType::Currency, "currency", Storage::Real},
    {FieldType::Bcd, "bcd", Storage::Real},
    {FieldType::String, "string", Storage::Bytes},
    {FieldType::Date, "date", Storage::Real},
    {FieldType::DateTime, "datetime", Storage::Real},
    {FieldType::Boolean, "boolean", Storage::Integer},
    {FieldType::Blob, "blob", Storage::Bytes},
}};

// Indexing relies on the ordering rule above; no search is made.
const TypeInfo& info(FieldType type) noexcept
{
    return Types[static_cast<std::size_t>(type)];
}

} // namespace

std::string_view fieldTypeName(FieldType type) noexcept
{
    return info(type).name;
}

// An exact, case-sensitive match is required. "Int32" or "INT32" gives nullopt.
std::optional<FieldType> fieldTypeFromName(std::string_view name) noexcept
{
    for (const auto& t : Types)
        if (t.name == name)
            return t.type;
    return std::nullopt;
}

Storage storageOf(FieldType type) noexcept
{
    return info(type).storage;
}

} // namespace zelvan
