/*
 * Writes typed rows into a LocalTable column by column. The constructor defines the table with
 * only the columns that are not omitted and records where each declared column lands among the
 * sent ones. Each value call advances one declared column, checks its type, and pushes the value
 * only if that column is sent. Callers must therefore write every declared column in order,
 * omitted ones included, and close each row with endRow. Order or type mistakes throw
 * std::logic_error, and unreadable stored dates throw std::runtime_error.
 */
#include "server/ops/history/HistoryRows.h"

#include "remote/WireDate.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace zelvan::server {

namespace {

// The columns sent and, per column of the table, its position among them or -1.
std::vector<ColumnDef> sentColumns(std::span<const Column> columns, std::initializer_list<std::string_view> omitted,
                                   std::vector<int>& positions)
{
    // positions gets one entry per column, appended to whatever it already held. For columns A, B
    // and C with B omitted, it ends as 0, -1, 1, and two columns are sent.
    std::vector<ColumnDef> sent;
    for (const Column& c : columns) {
        const bool left = std::find(omitted.begin(), omitted.end(), c.name) != omitted.end();
        positions.push_back(left ? -1 : static_cast<int>(sent.size()));
        if (!left)
            sent.push_back({std::string(c.name), c.type, c.size});
    }
    return sent;
}

} // namespace

RowWriter::RowWriter(LocalTable& table, std::span<const Column> columns,
                     std::initializer_list<std::string_view> omitted)
    : loader_(table), columns_(columns)
{
    // sentAs_ is filled here, so the table's columns are defined before any value is written.
    table.define(sentColumns(columns, omitted, sentAs_));
}

// kinds lists the field types one call may fill; for example, integer serves both Int32 and Int64
// columns. The counter advances even for an omitted column, which returns -1 so the caller pushes
// nothing.
int RowWriter::next(std::initializer_list<FieldType> kinds)
{
    if (column_ >= columns_.size())
        throw std::logic_error("row set row longer than its columns");
    const Column& c = columns_[column_];
    if (std::find(kinds.begin(), kinds.end(), c.type) == kinds.end())
        throw std::logic_error("row set value of the wrong kind for column " + std::string(c.name));
    return sentAs_[column_++];
}

RowWriter& RowWriter::integer(std::int64_t v)
{
    if (const int col = next({FieldType::Int32, FieldType::Int64}); col >= 0)
        loader_.pushInteger(static_cast<std::size_t>(col), v);
    return *this;
}

RowWriter& RowWriter::real(double v)
{
    if (const int col = next({FieldType::Double}); col >= 0)
        loader_.pushReal(static_cast<std::size_t>(col), v);
    return *this;
}

RowWriter& RowWriter::text(std::string_view v)
{
    if (const int col = next({FieldType::String}); col >= 0)
        loader_.pushText(static_cast<std::size_t>(col), v);
    return *this;
}

RowWriter& RowWriter::date(std::string_view stored)
{
    const int col = next({FieldType::Date});
    if (col < 0)
        return *this;
    if (stored.empty()) {
        loader_.pushNull(static_cast<std::size_t>(col));
        return *this;
    }
    // Only the first ten characters are parsed, so any time part after the day is dropped. Empty
    // text has already become null above rather than an error.
    const auto day = parseDate(stored.substr(0, 10));
    if (!day)
        throw std::runtime_error("stored date not readable: " + std::string(stored));
    loader_.pushReal(static_cast<std::size_t>(col), *day);
    return *this;
}

RowWriter& RowWriter::dateTime(std::string_view stored)
{
    const int col = next({FieldType::DateTime});
    if (col < 0)
        return *this;
    if (stored.empty()) {
        loader_.pushNull(static_cast<std::size_t>(col));
        return *this;
    }
    // Unlike date, the whole stored text is parsed here.
    const auto moment = parseDateTime(stored);
    if (!moment)
        throw std::runtime_error("stored date-time not readable: " + std::string(stored));
    loader_.pushReal(static_cast<std::size_t>(col), *moment);
    return *this;
}

void RowWriter::endRow()
{
    // This check stops one row's values from running into the next. The counter is reset only
    // after the loader has closed the row.
    if (column_ != columns_.size())
        throw std::logic_error("row set row shorter than its columns");
    loader_.endRow();
    column_ = 0;
}

} // namespace zelvan::server
