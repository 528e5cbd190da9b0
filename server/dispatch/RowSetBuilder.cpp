/*
 * Fills a LocalTable row by row, either from typed cell calls or from a SQLite statement. The
 * constructor defines the table's sent columns and records where each declared column lands. Every
 * cell call then goes through next, which walks the declared columns in order, checks the value's
 * kind and skips columns that are left out. endRow checks that the row is complete and resets the
 * walk, so cells must come in column order and each row must be closed before the next one starts.
 * queryRows drives the same builder straight from a statement.
 */
#include "server/dispatch/RowSetBuilder.h"

#include "remote/WireDate.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <variant>

namespace zelvan::server {

namespace {

// The columns sent and, per column of the table, its position among them or -1.
std::vector<ColumnDef> sentColumns(std::span<const Column> columns, std::initializer_list<std::string_view> omitted,
                                   std::vector<int>& positions)
{
    // Columns a, b, c with b omitted give positions 0, -1, 1 and send only a and c; an omitted
    // name that matches no column has no effect.
    std::vector<ColumnDef> sent;
    for (const Column& c : columns) {
        const bool left = std::find(omitted.begin(), omitted.end(), c.name) != omitted.end();
        positions.push_back(left ? -1 : static_cast<int>(sent.size()));
        if (!left)
            sent.push_back({std::string(c.name), c.type, c.size});
    }
    return sent;
}

// The day number of a stored date or date-time; a date column takes the day of a date-time.
double dayNumber(FieldType type, std::string_view stored)
{
    // A date column reads only the first ten characters, so a stored date-time gives its day;
    // unreadable text throws rather than sending a wrong day.
    const auto day = type == FieldType::Date ? parseDate(stored.substr(0, 10)) : parseDateTime(stored);
    if (!day)
        throw std::runtime_error("stored date not readable: " + std::string(stored));
    return *day;
}

} // namespace

RowSetBuilder::RowSetBuilder(LocalTable& table, std::span<const Column> columns,
                             std::initializer_list<std::string_view> omitted)
    : loader_(table), columns_(columns.begin(), columns.end())
{
    // sentAs_ is filled here, so from the first cell on, next can map each declared column to its
    // sent position.
    table.define(sentColumns(columns, omitted, sentAs_));
}

int RowSetBuilder::next(std::initializer_list<FieldType> kinds)
{
    if (column_ >= columns_.size())
        throw std::logic_error("row set row longer than its columns");
    const Column& c = columns_[column_];
    // An empty kinds list accepts any column type, and null and stored rely on this.
    if (kinds.size() != 0 && std::find(kinds.begin(), kinds.end(), c.type) == kinds.end())
        throw std::logic_error("row set value of the wrong kind for column " + std::string(c.name));
    // Advances even for a left-out column, so the value is consumed and the walk stays aligned
    // with the declared columns.
    return sentAs_[column_++];
}

RowSetBuilder& RowSetBuilder::null()
{
    if (const int col = next({}); col >= 0)
        loader_.pushNull(static_cast<std::size_t>(col));
    return *this;
}

RowSetBuilder& RowSetBuilder::integer(std::int64_t v)
{
    if (const int col = next({FieldType::Int32, FieldType::Int64}); col >= 0)
        loader_.pushInteger(static_cast<std::size_t>(col), v);
    return *this;
}

RowSetBuilder& RowSetBuilder::real(double v)
{
    if (const int col = next({FieldType::Double}); col >= 0)
        loader_.pushReal(static_cast<std::size_t>(col), v);
    return *this;
}

RowSetBuilder& RowSetBuilder::text(std::string_view v)
{
    if (const int col = next({FieldType::String}); col >= 0)
        loader_.pushText(static_cast<std::size_t>(col), v);
    return *this;
}

RowSetBuilder& RowSetBuilder::date(std::string_view stored)
{
    const int col = next({FieldType::Date});
    if (col < 0)
        return *this;
    // Empty stored text becomes a null cell instead of a failed date parse.
    if (stored.empty())
        loader_.pushNull(static_cast<std::size_t>(col));
    else
        loader_.pushReal(static_cast<std::size_t>(col), dayNumber(FieldType::Date, stored));
    return *this;
}

RowSetBuilder& RowSetBuilder::dateTime(std::string_view stored)
{
    const int col = next({FieldType::DateTime});
    if (col < 0)
        return *this;
    if (stored.empty())
        loader_.pushNull(static_cast<std::size_t>(col));
    else
        loader_.pushReal(static_cast<std::size_t>(col), dayNumber(FieldType::DateTime, stored));
    return *this;
}

RowSetBuilder& RowSetBuilder::value(const CellValue& v)
{
    struct Visit {
        RowSetBuilder& b;
        RowSetBuilder& operator()(std::monostate) const { return b.null(); }
        RowSetBuilder& operator()(std::int64_t x) const { return b.integer(x); }
        RowSetBuilder& operator()(double x) const { return b.real(x); }
        // A bool goes through integer as 1 or 0, so it fits only an Int32 or Int64 column.
        RowSetBuilder& operator()(bool x) const { return b.integer(x ? 1 : 0); }
        RowSetBuilder& operator()(const std::string& x) const { return b.text(x); }
    };
    return std::visit(Visit{*this}, v);
}

RowSetBuilder& RowSetBuilder::stored(const sqlite::Statement& s, int col)
{
    const int sent = next({});
    if (sent < 0)
        return *this;
    // next has already advanced column_, so the column just checked is the one before it.
    const FieldType type = columns_[column_ - 1].type;
    const auto at = static_cast<std::size_t>(sent);
    if (s.isNull(col))
        loader_.pushNull(at);
    else if (type == FieldType::Date || type == FieldType::DateTime)
        loader_.pushReal(at, dayNumber(type, s.text(col)));
    else if (type == FieldType::String)
        loader_.pushText(at, s.text(col));
    else if (type == FieldType::Blob)
        loader_.pushText(at, s.blob(col));
    else if (type == FieldType::Double || type == FieldType::Currency || type == FieldType::Bcd)
        loader_.pushReal(at, s.real(col));
    else
        loader_.pushInteger(at, s.integer(col));
    return *this;
}

void RowSetBuilder::endRow()
{
    if (column_ != columns_.size())
        throw std::logic_error("row set row shorter than its columns");
    loader_.endRow();
    column_ = 0;
    ++rows_;
}

LocalTable queryRows(std::span<const Column> columns, sqlite::Statement& query, std::size_t limit)
{
    LocalTable table;
    RowSetBuilder rows(table, columns);
    // The limit is checked before step, so the statement is never advanced past the last row kept;
    // a limit of 0 returns the defined columns with no rows.
    while (rows.rowCount() < limit && query.step()) {
        for (std::size_t col = 0; col < columns.size(); ++col)
            rows.stored(query, static_cast<int>(col));
        rows.endRow();
    }
    return table;
}

} // namespace zelvan::server
