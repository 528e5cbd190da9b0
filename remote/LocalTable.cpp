/*
 * Keeps a screen's rows column by column: each column has a null flag per row and one vector for
 * its storage kind (whole numbers, floating-point numbers or spans into a shared text buffer), and
 * rows_ says how many entries are real rows. Readers check bounds and storage kind before
 * indexing. A cursor walks the rows; append() or edit() fill buffer_, setFieldValue() brings each
 * value into its column's kind, and post() writes the buffer back as a new or changed row. Loader
 * skips the buffer and fills rows straight from a decoder.
 */
#include "remote/LocalTable.h"

#include <limits>
#include <stdexcept>

namespace zelvan {

namespace {

// Boolean columns keep true and false as 1 and 0.
std::int64_t integerOf(const CellValue& v)
{
    // Only bool and std::int64_t reach here, because normalised() has already turned any other
    // value for an integer column into an error.
    if (const bool* b = std::get_if<bool>(&v))
        return *b ? 1 : 0;
    return std::get<std::int64_t>(v);
}

} // namespace

void LocalTable::define(std::vector<ColumnDef> columns)
{
    columns_ = std::move(columns);
    // One empty ColumnData per column, so data_ and columns_ always have the same length and share
    // an index.
    data_.assign(columns_.size(), ColumnData{});
    rows_ = 0;
    cursor_ = 0;
    cancel();
}

void LocalTable::setDisplayFormat(std::size_t col, std::string format)
{
    if (col >= columns_.size())
        throw std::logic_error("LocalTable: no column " + std::to_string(col));
    columns_[col].displayFormat = std::move(format);
}

int LocalTable::columnIndex(std::string_view name) const noexcept
{
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

const ColumnDef& LocalTable::column(std::size_t col) const
{
    if (col >= columns_.size())
        throw std::out_of_range("column index " + std::to_string(col) + " out of range");
    return columns_[col];
}

void LocalTable::checkCell(std::size_t row, std::size_t col) const
{
    // Called for its throw only: an out-of-range column fails before rows_ is looked at or data_
    // is indexed.
    column(col);
    if (row >= rows_)
        throw std::out_of_range("row index " + std::to_string(row) + " out of range");
}

std::size_t LocalTable::requireColumn(std::string_view name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw std::invalid_argument("no column named " + std::string(name));
    return static_cast<std::size_t>(i);
}

bool LocalTable::isNull(std::size_t row, std::size_t col) const
{
    checkCell(row, col);
    return data_[col].nulls[row] != 0;
}

std::int64_t LocalTable::integer(std::size_t row, std::size_t col) const
{
    checkCell(row, col);
    if (storageOf(columns_[col].type) != Storage::Integer)
        throw std::logic_error("column " + columns_[col].name + " does not hold whole numbers");
    return data_[col].integers[row];
}

double LocalTable::real(std::size_t row, std::size_t col) const
{
    checkCell(row, col);
    if (storageOf(columns_[col].type) != Storage::Real)
        throw std::logic_error("column " + columns_[col].name + " does not hold floating-point numbers");
    return data_[col].reals[row];
}

std::string_view LocalTable::text(std::size_t row, std::size_t col) const
{
    checkCell(row, col);
    if (storageOf(columns_[col].type) != Storage::Bytes)
        throw std::logic_error("column " + columns_[col].name + " does not hold text");
    const ColumnData& d = data_[col];
    // The span marks this cell's slice of the column's shared byte buffer; a null cell has an
    // empty span and reads as empty text.
    const Span s = d.spans[row];
    return std::string_view(d.bytes).substr(s.offset, s.length);
}

double LocalTable::number(std::size_t row, std::size_t col) const
{
    checkCell(row, col);
    switch (storageOf(columns_[col].type)) {
    // Int64 values beyond 2^53 lose precision in the conversion to double.
    case Storage::Integer: return static_cast<double>(data_[col].integers[row]);
    case Storage::Real: return data_[col].reals[row];
    case Storage::Bytes: break;
    }
    throw std::logic_error("column " + columns_[col].name + " is not numeric");
}

CellValue LocalTable::value(std::size_t row, std::size_t col) const
{
    // isNull() does the bounds check, so columns_[col] below is in range.
    if (isNull(row, col))
        return std::monostate{};
    const FieldType type = columns_[col].type;
    switch (storageOf(type)) {
    case Storage::Integer:
        // Booleans share integer storage as 1 or 0, so the column's type, not its storage, decides
        // whether the value comes back as bool.
        if (type == FieldType::Boolean)
            return data_[col].integers[row] != 0;
        return data_[col].integers[row];
    case Storage::Real: return data_[col].reals[row];
    case Storage::Bytes: return std::string(text(row, col));
    }
    return std::monostate{};
}

void LocalTable::first() noexcept
{
    cursor_ = 0;
}

void LocalTable::next() noexcept
{
    // The cursor stops at rows_, one past the last row, which is what eof() tests; it never wraps.
    if (cursor_ < rows_)
        ++cursor_;
}

void LocalTable::setRecNo(std::size_t row)
{
    if (row >= rows_)
        throw std::out_of_range("row index " + std::to_string(row) + " out of range");
    cursor_ = row;
}

// Brings a value into the kind the column keeps, or throws when it cannot hold it.
CellValue LocalTable::normalised(const ColumnDef& column, CellValue v)
{
    // Null fits every column kind and is passed through unchanged.
    if (std::holds_alternative<std::monostate>(v))
        return v;
    auto wrongKind = [&] { return std::logic_error("value does not fit column " + column.name); };
    switch (storageOf(column.type)) {
    case Storage::Integer:
        if (column.type == FieldType::Boolean) {
            if (std::holds_alternative<bool>(v))
                return v;
            throw wrongKind();
        }
        if (auto* i = std::get_if<std::int64_t>(&v)) {
            // An Int32 column takes an int64 only within the 32-bit range: 2147483647 passes,
            // 2147483648 throws.
            if (column.type == FieldType::Int32
                && (*i < std::numeric_limits<std::int32_t>::min() || *i > std::numeric_limits<std::int32_t>::max()))
                throw wrongKind();
            return v;
        }
        throw wrongKind();
    case Storage::Real:
        // A whole number for a real column is widened to double, so locate(…, 3) finds a cell
        // holding 3.0.
        if (auto* i = std::get_if<std::int64_t>(&v))
            return static_cast<double>(*i);
        if (std::holds_alternative<double>(v))
            return v;
        throw wrongKind();
    case Storage::Bytes:
        if (std::holds_alternative<std::string>(v))
            return v;
        throw wrongKind();
    }
    throw wrongKind();
}

bool LocalTable::locate(std::string_view columnName, const CellValue& wanted)
{
    const std::size_t col = requireColumn(columnName);
    CellValue target;
    try {
        // Normalising the search value first makes it compare in the column's own form, such as an
        // int64 widened to double for a real column.
        target = normalised(columns_[col], wanted);
    } catch (const std::logic_error&) {
        return false; // a value of another kind equals no cell
    }
    for (std::size_t row = 0; row < rows_; ++row) {
        const bool null = data_[col].nulls[row] != 0;
        bool match = false;
        // A null target matches only null cells, and a non-null target never matches a null cell.
        if (std::holds_alternative<std::monostate>(target))
            match = null;
        else if (!null) {
            switch (storageOf(columns_[col].type)) {
            // integerOf() also takes a bool target, so a Boolean column compares 1 or 0 with its
            // stored value.
            case Storage::Integer: match = data_[col].integers[row] == integerOf(target); break;
            case Storage::Real: match = data_[col].reals[row] == std::get<double>(target); break;
            case Storage::Bytes: match = text(row, col) == std::get<std::string>(target); break;
            }
        }
        if (match) {
            cursor_ = row;
            return true;
        }
    }
    return false;
}

CellValue LocalTable::fieldValue(std::string_view columnName) const
{
    const std::size_t col = requireColumn(columnName);
    // While an edit or insert is open the column reads from the buffer, which holds the values not
    // yet posted.
    if (state_ != State::Browse)
        return buffer_[col];
    if (eof())
        throw std::logic_error("no current row");
    return value(cursor_, col);
}

void LocalTable::append()
{
    cancel();
    // A new row starts with every column null; columns never set are posted as null.
    buffer_.assign(columns_.size(), std::monostate{});
    state_ = State::Insert;
}

void LocalTable::edit()
{
    if (eof())
        throw std::logic_error("no current row to edit");
    // Any earlier edit is dropped before the buffer is refilled with the current row's values.
    cancel();
    buffer_.clear();
    for (std::size_t col = 0; col < columns_.size(); ++col)
        buffer_.push_back(value(cursor_, col));
    state_ = State::Edit;
}

void LocalTable::setFieldValue(std::string_view columnName, CellValue v)
{
    setFieldValue(requireColumn(columnName), std::move(v));
}

void LocalTable::setFieldValue(std::size_t col, CellValue v)
{
    if (state_ == State::Browse)
        throw std::logic_error("table is not in edit mode");
    // Evaluated before the assignment, column(col) throws std::out_of_range for a bad index, and
    // normalised() throws std::logic_error for a value of the wrong kind, leaving the buffer
    // unchanged.
    buffer_.at(col) = normalised(column(col), std::move(v));
}

bool LocalTable::textFits(const ColumnData& d, std::size_t size) noexcept
{
    // Subtracting from the limit instead of adding to the size keeps the test from overflowing;
    // with 4294967290 bytes already stored, only 5 more fit.
    return size <= std::numeric_limits<std::uint32_t>::max() - d.bytes.size();
}

LocalTable::Span LocalTable::appendText(ColumnData& d, std::string_view v)
{
    if (!textFits(d, v.size()))
        throw std::length_error("more than 4 GiB of text in one column");
    // The new text goes at the current end of the buffer, so its span's offset is the buffer's
    // size before the append.
    const Span span{static_cast<std::uint32_t>(d.bytes.size()), static_cast<std::uint32_t>(v.size())};
    d.bytes.append(v);
    return span;
}

void LocalTable::storeCell(std::size_t row, std::size_t col, const CellValue& v)
{
    ColumnData& d = data_[col];
    const bool null = std::holds_alternative<std::monostate>(v);
    // A null cell also gets a zero or empty entry in its storage vector, so every vector keeps one
    // entry per row.
    d.nulls[row] = null ? 1 : 0;
    switch (storageOf(columns_[col].type)) {
    case Storage::Integer: d.integers[row] = null ? 0 : integerOf(v); break;
    case Storage::Real: d.reals[row] = null ? 0.0 : std::get<double>(v); break;
    case Storage::Bytes:
        // Rewriting a text cell appends the new bytes and points the span at them; the old bytes
        // stay in the buffer and still count toward the 4 GiB limit.
        d.spans[row] = appendText(d, null ? std::string_view{} : std::string_view(std::get<std::string>(v)));
        break;
    }
}

void LocalTable::appendCell(std::size_t col, const CellValue& v)
{
    ColumnData& d = data_[col];
    // Each vector first grows by one placeholder so that storeCell() can write at index rows_,
    // which is the new row because rows_ is raised only after every column is filled.
    d.nulls.push_back(0);
    switch (storageOf(columns_[col].type)) {
    case Storage::Integer: d.integers.push_back(0); break;
    case Storage::Real: d.reals.push_back(0.0); break;
    case Storage::Bytes: d.spans.push_back(Span{}); break;
    }
    storeCell(rows_, col, v);
}

void LocalTable::post()
{
    if (state_ == State::Browse)
        throw std::logic_error("table is not in edit mode");
    // Checked before anything is stored, so that a row that does not fit leaves the table as it was.
    for (std::size_t col = 0; col < columns_.size(); ++col)
        if (const auto* s = std::get_if<std::string>(&buffer_[col]); s && !textFits(data_[col], s->size()))
            throw std::length_error("more than 4 GiB of text in column " + columns_[col].name);
    if (state_ == State::Edit) {
        for (std::size_t col = 0; col < columns_.size(); ++col)
            storeCell(cursor_, col, buffer_[col]);
    } else {
        for (std::size_t col = 0; col < columns_.size(); ++col)
            appendCell(col, buffer_[col]);
        // The new row's index becomes the current row before it is counted: with 3 rows, the row
        // lands at index 3, the cursor moves to 3 and rows_ becomes 4.
        cursor_ = rows_++;
    }
    // After a post the table is back in browse mode with an empty buffer.
    cancel();
}

void LocalTable::cancel() noexcept
{
    state_ = State::Browse;
    buffer_.clear();
}

void LocalTable::emptyRows() noexcept
{
    // Replacing each ColumnData releases the text buffer and vectors while columns_ stays as it
    // was.
    for (auto& d : data_)
        d = ColumnData{};
    rows_ = 0;
    cursor_ = 0;
    cancel();
}

void LocalTable::copyFrom(const LocalTable& other)
{
    if (this == &other)
        return;
    columns_ = other.columns_;
    data_ = other.data_;
    rows_ = other.rows_;
    // The other table's cursor and any open edit are not taken; this table starts at its first row
    // in browse mode.
    cursor_ = 0;
    cancel();
}

void LocalTable::Loader::reserve(std::size_t rows)
{
    // Only the vector that matches each column's storage is reserved, alongside the null flags.
    for (std::size_t col = 0; col < table_.columns_.size(); ++col) {
        auto& d = table_.data_[col];
        d.nulls.reserve(rows);
        switch (storageOf(table_.columns_[col].type)) {
        case Storage::Integer: d.integers.reserve(rows); break;
        case Storage::Real: d.reals.reserve(rows); break;
        case Storage::Bytes: d.spans.reserve(rows); break;
        }
    }
}

void LocalTable::Loader::pushNull(std::size_t col)
{
    auto& d = table_.data_[col];
    d.nulls.push_back(1);
    // Null still pushes a placeholder into the storage vector so that its indices stay aligned
    // with the null flags.
    switch (storageOf(table_.columns_[col].type)) {
    case Storage::Integer: d.integers.push_back(0); break;
    case Storage::Real: d.reals.push_back(0.0); break;
    case Storage::Bytes: d.spans.push_back(Span{}); break;
    }
}

void LocalTable::Loader::pushInteger(std::size_t col, std::int64_t v)
{
    auto& d = table_.data_[col];
    d.nulls.push_back(0);
    d.integers.push_back(v);
}

void LocalTable::Loader::pushReal(std::size_t col, double v)
{
    auto& d = table_.data_[col];
    d.nulls.push_back(0);
    d.reals.push_back(v);
}

void LocalTable::Loader::pushText(std::size_t col, std::string_view v)
{
    auto& d = table_.data_[col];
    // The text is appended before the null flag, so a length_error leaves the column's vectors
    // unchanged.
    const Span span = appendText(d, v);
    d.nulls.push_back(0);
    d.spans.push_back(span);
}

void LocalTable::Loader::endRow()
{
    // Pushed cells become readable only here, because checkCell() and the cursor compare against
    // rows_.
    ++table_.rows_;
}

} // namespace zelvan
