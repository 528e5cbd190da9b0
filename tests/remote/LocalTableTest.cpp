/*
 * Tests LocalTable, an in-memory table with typed columns, a current-row cursor and an edit buffer
 * that reaches the row only on post, together with its Loader for bulk filling by column index.
 * basket() builds a five-column, three-row fixture that the cases reuse. The cases cover
 * navigation, locate, edit and cancel, the type checks on values, clearing, copying, redefining
 * and loading, including the limit on a text column's total size.
 */
#include "remote/LocalTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace zelvan {
namespace {

// TARIH is never set, so it stays null in every row. Two rows share the same STOKADI, which lets
// locate show that it picks the first match.
LocalTable basket()
{
    LocalTable t;
    t.define({{"SIRANO", FieldType::Int32, 0},
              {"STOKADI", FieldType::String, 60},
              {"MIKTAR", FieldType::Double, 0},
              {"SEC", FieldType::Boolean, 0},
              {"TARIH", FieldType::Date, 0}});
    const std::vector<std::tuple<std::int64_t, std::string, double, bool>> rows = {
        {10, "FREN BALATASI", 2.0, true}, {11, "YAĞ FİLTRESİ", 1.5, false}, {12, "FREN BALATASI", 4.0, true}};
    // Each row goes through append, setFieldValue and post; the values reach the table only when
    // post runs.
    for (const auto& [no, name, qty, sel] : rows) {
        t.append();
        t.setFieldValue("SIRANO", no);
        t.setFieldValue("STOKADI", name);
        t.setFieldValue("MIKTAR", qty);
        t.setFieldValue("SEC", sel);
        t.post();
    }
    return t;
}

TEST(LocalTableTest, AppendPostAndRead)
{
    LocalTable t = basket();
    ASSERT_EQ(t.rowCount(), 3u);
    EXPECT_EQ(t.recNo(), 2u) << "the posted row becomes current";
    // The accessors take (row, column) indices. number reads the Int32 column as a double, and a
    // null date compares equal to an empty CellValue.
    EXPECT_EQ(t.integer(0, 0), 10);
    EXPECT_EQ(t.text(1, 1), "YAĞ FİLTRESİ");
    EXPECT_EQ(t.real(1, 2), 1.5);
    EXPECT_EQ(t.value(0, 3), CellValue{true});
    EXPECT_TRUE(t.isNull(0, 4));
    EXPECT_EQ(t.value(0, 4), CellValue{});
    EXPECT_EQ(t.number(2, 0), 12.0);
}

TEST(LocalTableTest, FirstNextAndEof)
{
    LocalTable t = basket();
    std::vector<std::int64_t> seen;
    // The loop runs first, then next until eof. Past the last row recNo is NoRow, and a further
    // next keeps eof true.
    for (t.first(); !t.eof(); t.next())
        seen.push_back(std::get<std::int64_t>(t.fieldValue("SIRANO")));
    EXPECT_EQ(seen, (std::vector<std::int64_t>{10, 11, 12}));
    EXPECT_EQ(t.recNo(), LocalTable::NoRow);
    t.next();
    EXPECT_TRUE(t.eof());
}

TEST(LocalTableTest, LocateFindsTheFirstMatchOrStays)
{
    LocalTable t = basket();
    // The search starts at row 0, not at the cursor: from row 1 the first match is found at row 0.
    t.setRecNo(1);
    EXPECT_TRUE(t.locate("STOKADI", std::string("FREN BALATASI")));
    EXPECT_EQ(t.recNo(), 0u);
    EXPECT_TRUE(t.locate("SIRANO", std::int64_t{12}));
    EXPECT_EQ(t.recNo(), 2u);
    // When nothing matches, locate returns false and leaves the cursor on row 2.
    EXPECT_FALSE(t.locate("SIRANO", std::int64_t{99}));
    EXPECT_EQ(t.recNo(), 2u);
    // Integer 4 equals the double 4.0 in row 2, but the text "10" never equals the integer 10. An
    // empty CellValue finds the first null TARIH, which is row 0.
    EXPECT_TRUE(t.locate("MIKTAR", std::int64_t{4})) << "a whole number matches a floating-point column";
    EXPECT_FALSE(t.locate("SIRANO", std::string("10"))) << "text never equals a number";
    EXPECT_TRUE(t.locate("TARIH", CellValue{}));
    EXPECT_EQ(t.recNo(), 0u);
    EXPECT_THROW(t.locate("YOK", std::int64_t{1}), std::invalid_argument);
}

TEST(LocalTableTest, EditPostAndCancel)
{
    LocalTable t = basket();
    t.setRecNo(1);
    // setFieldValue writes into the edit buffer, so the row keeps 1.5 until post.
    t.edit();
    t.setFieldValue("MIKTAR", 3.0);
    t.setFieldValue("STOKADI", std::string("HAVA FİLTRESİ"));
    EXPECT_EQ(t.real(1, 2), 1.5) << "nothing changes before post";
    t.post();
    EXPECT_EQ(t.real(1, 2), 3.0);
    EXPECT_EQ(t.text(1, 1), "HAVA FİLTRESİ");
    EXPECT_EQ(t.text(0, 1), "FREN BALATASI");

    // Cancel drops the buffered null, leaves the stored 3.0, and ends edit mode.
    t.edit();
    t.setFieldValue("MIKTAR", CellValue{});
    t.cancel();
    EXPECT_FALSE(t.isNull(1, 2));
    EXPECT_FALSE(t.editing());
}

TEST(LocalTableTest, ValuesMustFitTheColumn)
{
    LocalTable t = basket();
    t.first();
    t.edit();
    // Each value must match the column type: text for Int32, 2^40 beyond the Int32 range, an
    // integer for Boolean and a double for String all throw logic_error.
    EXPECT_THROW(t.setFieldValue("SIRANO", std::string("x")), std::logic_error);
    EXPECT_THROW(t.setFieldValue("SIRANO", std::int64_t{1} << 40), std::logic_error);
    EXPECT_THROW(t.setFieldValue("SEC", std::int64_t{1}), std::logic_error);
    EXPECT_THROW(t.setFieldValue("STOKADI", 1.0), std::logic_error);
    t.cancel();
    // After cancel, setFieldValue throws because the table is not in edit mode. text on an Int32
    // column throws logic_error, while row index 3 of a three-row table throws out_of_range.
    EXPECT_THROW(t.setFieldValue("MIKTAR", 1.0), std::logic_error) << "not in edit mode";
    EXPECT_THROW(t.text(0, 0), std::logic_error);
    EXPECT_THROW(t.integer(3, 0), std::out_of_range);
}

TEST(LocalTableTest, EmptyRowsKeepsColumns)
{
    LocalTable t = basket();
    // Only the rows go; the five column definitions remain. With no current row, edit throws.
    t.emptyRows();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(t.columnCount(), 5u);
    EXPECT_TRUE(t.eof());
    EXPECT_THROW(t.edit(), std::logic_error);
}

TEST(LocalTableTest, CopyReplacesColumnsAndRowsAndIsIndependent)
{
    const LocalTable source = basket();
    LocalTable target;
    // The target starts with a different column and one row, which copyFrom must replace entirely.
    target.define({{"X", FieldType::Int64, 0}});
    target.append();
    target.post();
    target.copyFrom(source);
    EXPECT_EQ(target.columns(), source.columns());
    ASSERT_EQ(target.rowCount(), 3u);
    target.first();
    target.edit();
    // Editing the copy leaves the source's row unchanged, so the two tables share no cell storage.
    target.setFieldValue("STOKADI", std::string("DEĞİŞTİ"));
    target.post();
    EXPECT_EQ(source.text(0, 1), "FREN BALATASI");
    EXPECT_EQ(target.text(0, 1), "DEĞİŞTİ");
}

TEST(LocalTableTest, DefineDiscardsRows)
{
    LocalTable t = basket();
    // Redefining the columns drops all rows. columnIndex returns -1 for a name that is no longer
    // defined.
    t.define({{"A", FieldType::String, 10}});
    EXPECT_EQ(t.rowCount(), 0u);
    EXPECT_EQ(t.columnIndex("A"), 0);
    EXPECT_EQ(t.columnIndex("SIRANO"), -1);
}

TEST(LocalTableTest, LoaderFillsRowsAndNulls)
{
    LocalTable t;
    t.define({{"NO", FieldType::Int32, 0}, {"ADI", FieldType::String, 20}, {"FIYAT", FieldType::Double, 0}});
    // The Loader fills cells by column index, bypassing the edit buffer, and endRow closes each
    // row. reserve(2) sizes for the coming rows.
    LocalTable::Loader loader(t);
    loader.reserve(2);
    loader.pushInteger(0, 7);
    loader.pushText(1, "ŞAFT");
    loader.pushReal(2, 12.5);
    loader.endRow();
    loader.pushNull(0);
    // Empty text is stored as a non-null value, unlike pushNull.
    loader.pushText(1, "");
    loader.pushNull(2);
    loader.endRow();
    ASSERT_EQ(t.rowCount(), 2u);
    EXPECT_EQ(t.value(0, 0), CellValue{std::int64_t{7}});
    EXPECT_EQ(t.text(0, 1), "ŞAFT");
    EXPECT_EQ(t.real(0, 2), 12.5);
    EXPECT_TRUE(t.isNull(1, 0));
    EXPECT_FALSE(t.isNull(1, 1));
    EXPECT_EQ(t.text(1, 1), "");
    EXPECT_TRUE(t.isNull(1, 2));
}

#if __has_include(<sys/mman.h>)
// Text offsets are 32-bit, so a column's text must stay below 4 GiB. The oversized cell is a read-only
// mapping that is never touched when the guard works.
TEST(LocalTableTest, TextColumnStopsBefore4GiB)
{
    // huge is 2^32 - 1 bytes. It is mapped read-only with MAP_NORESERVE, so no memory is
    // committed.
    const std::size_t huge = std::numeric_limits<std::uint32_t>::max();
    void* const mapped = mmap(nullptr, huge, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    LocalTable t;
    t.define({{"ADI", FieldType::String, 0}});
    LocalTable::Loader loader(t);
    loader.pushText(0, "A");
    loader.endRow();
    // With "A" already stored, this cell would bring the column to 2^32 bytes, one more than a
    // 32-bit offset can hold, so the push throws length_error before reading the mapping.
    EXPECT_THROW(loader.pushText(0, std::string_view(static_cast<const char*>(mapped), huge)), std::length_error);
    munmap(mapped, huge);
    // After the refused push the loader still works: "B" becomes row 1, and the rejected cell
    // leaves nothing in either row.
    loader.pushText(0, "B");
    loader.endRow();
    ASSERT_EQ(t.rowCount(), 2u);
    EXPECT_EQ(t.text(0, 0), "A");
    EXPECT_EQ(t.text(1, 0), "B");
}
#endif

} // namespace
} // namespace zelvan
