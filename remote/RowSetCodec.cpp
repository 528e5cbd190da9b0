/*
 * Converts a LocalTable to and from the row-set JSON object. Writing emits the columns, then every
 * row, with each cell written by its column's FieldType. Reading uses simdjson's on-demand parser:
 * readRowSet accepts the members only as "columns" then "rows", readColumns checks the definitions
 * before define installs them, and readRows feeds each cell through one Loader, closing each row
 * with endRow. Failures raised here carry a location such as "row set row 3 column STOKNO".
 */
#include "remote/RowSetCodec.h"

#include "remote/WireDate.h"

#include <sodium.h>

#include <limits>
#include <unordered_set>

namespace zelvan {

namespace {

namespace od = simdjson::ondemand;

std::string toBase64(std::string_view bytes)
{
    // The encoded length counts a terminating zero: 3 bytes give 4 characters plus 1, so the
    // buffer is 5 and is cut back to 4 below.
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1); // terminating zero
    return out;
}

bool fromBase64(std::string_view text, std::string& out)
{
    // Room for at least the decoded length: 8 characters give 8/4*3+3 = 9 bytes for at most 6
    // decoded ones, and the real length comes back in `length`.
    out.resize(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    // The text is accepted only when libsodium reports success and has consumed all of it; an
    // `end` short of the text's end means characters it did not take.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                          nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL)
            != 0
        || end != text.data() + text.size())
        return false;
    out.resize(length);
    return true;
}

void writeCell(JsonWriter& w, const LocalTable& table, std::size_t row, std::size_t col)
{
    // Null is checked before the type, so a null cell is written as JSON null whatever its column
    // type.
    if (table.isNull(row, col)) {
        w.null();
        return;
    }
    switch (table.columns()[col].type) {
    case FieldType::Int32:
    case FieldType::Int64: w.integer(table.integer(row, col)); break;
    // Booleans are held as integers: any nonzero value writes true, and readCell stores 1 or 0
    // back.
    case FieldType::Boolean: w.boolean(table.integer(row, col) != 0); break;
    case FieldType::Double:
    case FieldType::Currency:
    case FieldType::Bcd: w.number(table.real(row, col)); break;
    // Date and DateTime values are held as reals and travel as text from formatDate or
    // formatDateTime, which readCell parses back.
    case FieldType::Date: w.string(formatDate(table.real(row, col))); break;
    case FieldType::DateTime: w.string(formatDateTime(table.real(row, col))); break;
    case FieldType::String: w.string(table.text(row, col)); break;
    case FieldType::Blob: w.string(toBase64(table.text(row, col))); break;
    }
}

// The failure paths are kept out of line so that the checks made for every cell stay small and inlined.
[[noreturn, gnu::cold, gnu::noinline]] void failRow(std::size_t row, std::string_view problem)
{
    json::fail("row set row " + std::to_string(row), problem);
}

[[noreturn, gnu::cold, gnu::noinline]] void failCell(std::size_t row, std::size_t col,
                                                     const std::vector<ColumnDef>& columns, std::string_view problem)
{
    json::fail("row set row " + std::to_string(row) + " column " + columns[col].name, problem);
}

[[noreturn, gnu::cold, gnu::noinline]] void failCell(std::size_t row, std::size_t col,
                                                     const std::vector<ColumnDef>& columns, simdjson::error_code error)
{
    // A type mismatch is reported with the column's expected type, and any other parser error with
    // its simdjson message. The first failCell never returns, so the second call is reached only
    // for other errors.
    if (error == simdjson::INCORRECT_TYPE)
        failCell(row, col, columns, "expected a " + std::string(fieldTypeName(columns[col].type)) + " value or null");
    failCell(row, col, columns, simdjson::error_message(error));
}

// Unwraps a row-level simdjson result or fails with the row number; an INCORRECT_TYPE error is
// reported as `expected`.
template <class T>
T rowPart(simdjson::simdjson_result<T>&& result, std::size_t row, std::string_view expected)
{
    T out{};
    if (auto error = std::move(result).get(out); error != simdjson::SUCCESS) [[unlikely]]
        failRow(row, error == simdjson::INCORRECT_TYPE ? expected : simdjson::error_message(error));
    return out;
}

template <class T>
T cellValue(simdjson::simdjson_result<T>&& result, std::size_t row, std::size_t col,
            const std::vector<ColumnDef>& columns)
{
    T out{};
    if (auto error = std::move(result).get(out); error != simdjson::SUCCESS) [[unlikely]]
        failCell(row, col, columns, error);
    return out;
}

void readCell(od::value& cell, std::size_t row, std::size_t col, const std::vector<ColumnDef>& columns,
              LocalTable::Loader& loader, std::string& scratch)
{
    // is_null is checked first, so null is accepted in a column of any type and goes to pushNull.
    if (cellValue(cell.is_null(), row, col, columns)) {
        loader.pushNull(col);
        return;
    }
    switch (columns[col].type) {
    case FieldType::Int32: {
        // The value is read as 64-bit and then range-checked: 2147483647 is kept, while 2147483648
        // fails with a range error instead of a parser error.
        const std::int64_t v = cellValue(cell.get_int64(), row, col, columns);
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            failCell(row, col, columns, "integer out of 32-bit range");
        loader.pushInteger(col, v);
        break;
    }
    case FieldType::Int64: loader.pushInteger(col, cellValue(cell.get_int64(), row, col, columns)); break;
    case FieldType::Boolean: loader.pushInteger(col, cellValue(cell.get_bool(), row, col, columns) ? 1 : 0); break;
    case FieldType::Double:
    case FieldType::Currency:
    case FieldType::Bcd: loader.pushReal(col, cellValue(cell.get_double(), row, col, columns)); break;
    case FieldType::Date:
    case FieldType::DateTime: {
        const std::string_view text = cellValue(cell.get_string(), row, col, columns);
        // The parse gives an empty optional for malformed text, which fails the cell and names the
        // type.
        const auto day = columns[col].type == FieldType::Date ? parseDate(text) : parseDateTime(text);
        if (!day)
            failCell(row, col, columns, "malformed " + std::string(fieldTypeName(columns[col].type)));
        loader.pushReal(col, *day);
        break;
    }
    case FieldType::String: loader.pushText(col, cellValue(cell.get_string(), row, col, columns)); break;
    case FieldType::Blob:
        // `scratch` is one buffer reused by every blob cell of the reading; it is resized to each
        // decoded length before being pushed.
        if (!fromBase64(cellValue(cell.get_string(), row, col, columns), scratch))
            failCell(row, col, columns, "malformed base64");
        loader.pushText(col, scratch);
        break;
    }
}

std::vector<ColumnDef> readColumns(od::value& v)
{
    std::vector<ColumnDef> columns;
    std::unordered_set<std::string> names;
    // The count is checked before a column is added, so 1024 columns pass and a 1025th fails.
    for (auto entry : json::getArray(v, "row set columns")) {
        if (columns.size() >= MaxColumns)
            json::fail("row set columns", "more than " + std::to_string(MaxColumns) + " columns");
        const std::string what = "row set column " + std::to_string(columns.size());
        auto value = json::take(std::move(entry), what, "expected a column");
        ColumnDef def;
        json::readObject(value, what,
                         {{"name", [&](od::value& n) { def.name = json::getString(n, what + " name"); }},
                          {"type",
                           [&](od::value& t) {
                               const auto type = fieldTypeFromName(json::getString(t, what + " type"));
                               if (!type)
                                   json::fail(what + " type", "unknown column type");
                               def.type = *type;
                           }},
                          {"size", [&](od::value& s) {
                               def.size = json::getInt32(s, what + " size");
                               if (def.size < 0)
                                   json::fail(what + " size", "negative size");
                           }}});
        // The limit counts bytes, not characters: a name of 100 two-byte characters is 200 bytes
        // and passes.
        if (def.name.empty() || def.name.size() > 256)
            json::fail(what + " name", "empty or longer than 256 bytes");
        if (!names.insert(def.name).second)
            json::fail(what + " name", "column \"" + def.name + "\" appears twice");
        columns.push_back(std::move(def));
    }
    return columns;
}

void readRows(od::value& v, LocalTable& out)
{
    // These are the columns readRowSet has just installed with define, and every row must match
    // their count.
    const std::vector<ColumnDef>& columns = out.columns();
    const std::size_t width = columns.size();
    LocalTable::Loader loader(out);
    std::string scratch;
    std::size_t row = 0;
    for (auto rowResult : json::getArray(v, "row set rows")) {
        od::value rowJson = rowPart(std::move(rowResult), row, "expected a row");
        od::array cells = rowPart(rowJson.get_array(), row, "expected an array");
        std::size_t col = 0;
        for (auto cellResult : cells) {
            // This is checked before the extra cell is read: with 3 columns, a fourth cell fails
            // the row at once.
            if (col == width)
                failRow(row, "more cells than columns");
            od::value cell = cellValue(std::move(cellResult), row, col, columns);
            readCell(cell, row, col, columns, loader, scratch);
            ++col;
        }
        // A short row fails before endRow, so it is never closed. An empty rows array is accepted
        // and leaves no rows.
        if (col != width)
            failRow(row, "fewer cells than columns");
        loader.endRow();
        ++row;
    }
}

} // namespace

void writeRowSet(JsonWriter& w, const LocalTable& table)
{
    const auto& columns = table.columns();
    w.beginObject();
    w.key("columns");
    w.beginArray();
    for (const auto& c : columns) {
        w.beginObject();
        w.key("name");
        w.string(c.name);
        w.key("type");
        w.string(fieldTypeName(c.type));
        w.key("size");
        w.integer(c.size);
        w.endObject();
    }
    w.endArray();
    w.key("rows");
    w.beginArray();
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        w.beginArray();
        for (std::size_t col = 0; col < columns.size(); ++col)
            writeCell(w, table, row, col);
        w.endArray();
    }
    w.endArray();
    w.endObject();
}

void readRowSet(od::value& v, LocalTable& out)
{
    // Two flags enforce the order: "columns" is accepted only first and once, and "rows" only
    // after it and once. An unknown member, a repeated one or "rows" first fails at that member.
    bool haveColumns = false;
    bool haveRows = false;
    for (auto memberResult : json::getObject(v, "row set")) {
        auto member = json::take(std::move(memberResult), "row set", "expected a member");
        const std::string_view name = json::key(member, "row set");
        auto value = std::move(member).value();
        if (name == "columns" && !haveColumns && !haveRows) {
            out.define(readColumns(value));
            haveColumns = true;
        } else if (name == "rows" && haveColumns && !haveRows) {
            readRows(value, out);
            haveRows = true;
        } else {
            json::fail("row set", "unexpected member \"" + std::string(name) + "\" (expected \"columns\", then \"rows\")");
        }
    }
    // After the loop, the message names whichever member is absent: {} reports "columns" and
    // {"columns":[]} reports "rows".
    if (!haveRows)
        json::fail("row set", "missing member \"" + std::string(haveColumns ? "rows" : "columns") + "\"");
}

} // namespace zelvan
