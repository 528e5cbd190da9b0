#pragma once
#include "remote/FieldType.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zelvan {

struct ColumnDef {
    std::string name;
    FieldType type = FieldType::String;
    std::int32_t size = 0; // declared width of text columns; 0 where it has no meaning
    // How the screens show the column's values ("#,###,##0.00"); empty: the plain default. Only the
    // display: mutable, so that it can be set on the columns of a filled table.
    std::string displayFormat{}; // how the grid shows the values; empty: the plain display
    friend bool operator==(const ColumnDef&, const ColumnDef&) = default;
};

// One cell as a value: null, a whole number, a floating-point number, a boolean or bytes.
using CellValue = std::variant<std::monostate, std::int64_t, double, bool, std::string>;

// In-memory table of one screen: the columns of the server's row set, its rows, a current row and an
// edit buffer. Cells are kept column by column so that filling and scrolling large answers stay cheap.
// Misuse by the program (a bad index, a value of the wrong kind) throws std::logic_error.
class LocalTable {
public:
    static constexpr std::size_t NoRow = static_cast<std::size_t>(-1);

    // Structure. define() discards every row.
    void define(std::vector<ColumnDef> columns);
    const std::vector<ColumnDef>& columns() const noexcept { return columns_; }
    std::size_t columnCount() const noexcept { return columns_.size(); }
    // Changes only how a column is shown, not its values; rows are kept.
    void setDisplayFormat(std::size_t col, std::string format);
    // Index of the column with this name, or -1.
    int columnIndex(std::string_view name) const noexcept;
    std::size_t rowCount() const noexcept { return rows_; }
    bool isEmpty() const noexcept { return rows_ == 0; }

    // Cells. Null cells read as 0, false or empty text.
    bool isNull(std::size_t row, std::size_t col) const;
    std::int64_t integer(std::size_t row, std::size_t col) const; // int32, int64, boolean
    double real(std::size_t row, std::size_t col) const;          // double, currency, BCD, date, date-time
    std::string_view text(std::size_t row, std::size_t col) const; // string, blob
    double number(std::size_t row, std::size_t col) const;         // any numeric column
    CellValue value(std::size_t row, std::size_t col) const;

    // Current row: NoRow when the table is empty or the cursor has moved past the last row.
    void first() noexcept;
    void next() noexcept;
    bool eof() const noexcept { return cursor_ >= rows_; }
    std::size_t recNo() const noexcept { return eof() ? NoRow : cursor_; }
    void setRecNo(std::size_t row);
    // Moves to the first row whose column holds an equal value; stays put and answers false otherwise.
    bool locate(std::string_view column, const CellValue& wanted);
    CellValue fieldValue(std::string_view column) const;

    // Editing through a buffer: append() or edit(), setFieldValue(), then post() or cancel().
    void append();
    void edit();
    void setFieldValue(std::string_view column, CellValue value);
    void setFieldValue(std::size_t col, CellValue value);
    void post();
    void cancel() noexcept;
    bool editing() const noexcept { return state_ != State::Browse; }

    // Removes every row and keeps the columns.
    void emptyRows() noexcept;
    // Replaces columns and rows with those of another table.
    void copyFrom(const LocalTable& other);

    // Fast filling for decoders: one push per column per row, in column order, then endRow().
    class Loader {
    public:
        explicit Loader(LocalTable& table) : table_(table) {}
        void reserve(std::size_t rows);
        void pushNull(std::size_t col);
        void pushInteger(std::size_t col, std::int64_t v);
        void pushReal(std::size_t col, double v);
        void pushText(std::size_t col, std::string_view v);
        void endRow();

    private:
        LocalTable& table_;
    };

private:
    // 32-bit offsets keep a text cell at 8 bytes: a column holds less than 4 GiB of text.
    struct Span {
        std::uint32_t offset;
        std::uint32_t length;
    };
    struct ColumnData {
        std::vector<std::int64_t> integers;
        std::vector<double> reals;
        std::vector<Span> spans;
        std::string bytes; // text cells, end to end; an edit appends and moves the span
        std::vector<std::uint8_t> nulls;
    };
    enum class State { Browse, Edit, Insert };

    // Appends text to a column's buffer; throws std::length_error when the buffer would pass 4 GiB.
    static Span appendText(ColumnData& d, std::string_view v);
    static bool textFits(const ColumnData& d, std::size_t size) noexcept;

    const ColumnDef& column(std::size_t col) const;
    void checkCell(std::size_t row, std::size_t col) const;
    std::size_t requireColumn(std::string_view name) const;
    void storeCell(std::size_t row, std::size_t col, const CellValue& v);
    void appendCell(std::size_t col, const CellValue& v);
    // The value in the form value() reads it back (booleans as bool, numbers of real columns as double).
    static CellValue normalised(const ColumnDef& column, CellValue v);

    std::vector<ColumnDef> columns_;
    std::vector<ColumnData> data_;
    std::size_t rows_ = 0;
    std::size_t cursor_ = 0;
    State state_ = State::Browse;
    std::vector<CellValue> buffer_;
};

} // namespace zelvan
