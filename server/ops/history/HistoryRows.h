#pragma once
#include "remote/LocalTable.h"
#include "server/core/Money.h"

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
    std::int32_t size = 0;
};

// Fills a row set cell by cell in the order of a column table, dropping the columns an operation
// leaves out. A cell of the wrong kind or a row of the wrong length is a fault of the program and
// throws std::logic_error.
class RowWriter {
public:
    RowWriter(LocalTable& table, std::span<const Column> columns, std::initializer_list<std::string_view> omitted = {});

    RowWriter& integer(std::int64_t v);
    RowWriter& real(double v);
    RowWriter& amount(std::int64_t kurus) { return real(money::lira(kurus)); }
    RowWriter& percent(std::int64_t hundredths) { return real(money::percent(hundredths)); }
    RowWriter& text(std::string_view v);
    // Date cells from the stored text (a date-time gives its day); "" is a null cell.
    RowWriter& date(std::string_view stored);
    // Date-time cells from the stored text "YYYY-MM-DDTHH:MM:SS.mmm"; "" is a null cell.
    RowWriter& dateTime(std::string_view stored);
    void endRow();

private:
    // The next column of the table, checked against the kind of the value; the position among the
    // columns sent, or -1 for a column left out.
    int next(std::initializer_list<FieldType> kinds);

    LocalTable::Loader loader_;
    std::span<const Column> columns_;
    std::vector<int> sentAs_;
    std::size_t column_ = 0;
};

} // namespace zelvan::server
