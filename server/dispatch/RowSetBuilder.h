#pragma once
#include "remote/LocalTable.h"
#include "server/core/Money.h"
#include "server/storage/Sqlite.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace zelvan::server {

// One column of a row set as the operations document lists it.
struct Column {
    std::string_view name;
    FieldType type;
    std::int32_t size = 0; // declared width of text columns, else 0
};

// Fills a row set cell by cell in the order of a column table, dropping the columns an operation
// leaves out. Every row set answer is built here, so that they all encode cells the same way. A cell
// of the wrong kind or a row of the wrong length is a fault of the program and throws
// std::logic_error; a stored date that does not read throws std::runtime_error.
class RowSetBuilder {
public:
    RowSetBuilder(LocalTable& table, std::span<const Column> columns,
                  std::initializer_list<std::string_view> omitted = {});

    RowSetBuilder& integer(std::int64_t v);
    RowSetBuilder& real(double v);
    RowSetBuilder& amount(std::int64_t kurus) { return real(money::lira(kurus)); }
    RowSetBuilder& percent(std::int64_t hundredths) { return real(money::percent(hundredths)); }
    RowSetBuilder& text(std::string_view v);
    // Date cells from the stored text (a date-time gives its day); "" is a null cell.
    RowSetBuilder& date(std::string_view stored);
    // Date-time cells from the stored text "YYYY-MM-DDTHH:MM:SS.mmm"; "" is a null cell.
    RowSetBuilder& dateTime(std::string_view stored);
    // A value computed for the column: null, a whole number, a double or text.
    RowSetBuilder& value(const CellValue& v);
    // Column `col` of the statement's current row as the column's kind reads it; NULL is a null cell.
    RowSetBuilder& stored(const sqlite::Statement& s, int col);
    void endRow();

    std::size_t rowCount() const noexcept { return rows_; }

private:
    // The next column of the table, checked against the kind of the value; the position among the
    // columns sent, or -1 for a column left out.
    int next(std::initializer_list<FieldType> kinds);
    RowSetBuilder& null();

    LocalTable::Loader loader_;
    std::vector<Column> columns_;
    std::vector<int> sentAs_;
    std::size_t column_ = 0;
    std::size_t rows_ = 0;
};

// A row set read straight from a query: column i of the statement fills column i, up to `limit` rows.
LocalTable queryRows(std::span<const Column> columns, sqlite::Statement& query, std::size_t limit);

} // namespace zelvan::server
