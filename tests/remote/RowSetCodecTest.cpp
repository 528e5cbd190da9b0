/*
 * Tests the row-set JSON codec on LocalTable, the wire form of dates, and text validation inside
 * RESULT payloads. encode and decode wrap writeRowSet and readRowSet, and decode also insists that
 * nothing follows the row set. The cases check that every column type round-trips, the exact
 * layout with column names written once, escape handling, and the rejection of invalid UTF-8 and
 * raw control characters under every simdjson kernel. They also check date day numbers, and each
 * malformed row set with the wording of its error.
 */
#include "records/JsonRead.h"
#include "remote/Messages.h"
#include "remote/RowSetCodec.h"
#include "remote/WireDate.h"

#include <gtest/gtest.h>

#include <string_view>

namespace zelvan {
namespace {

std::string encode(const LocalTable& t)
{
    JsonWriter w;
    writeRowSet(w, t);
    return w.take();
}

LocalTable decode(const std::string& text)
{
    // The root is read as a row set, and expectEnd then fails on any trailing content.
    json::Document doc(text);
    auto root = doc.root("row set");
    LocalTable t;
    readRowSet(root, t);
    doc.expectEnd("row set");
    return t;
}

// One row with an edge value per type: the int32 minimum, 2^53 + 1 (which a double cannot hold, so
// it must travel as an integer), 0.1 + 0.2, text with a quote and a newline, and a blob holding
// zero and 0xff bytes. A second row leaves every cell null.
LocalTable everyType()
{
    LocalTable t;
    t.define({{"I", FieldType::Int32, 0},
              {"L", FieldType::Int64, 0},
              {"D", FieldType::Double, 0},
              {"C", FieldType::Currency, 0},
              {"B", FieldType::Bcd, 0},
              {"S", FieldType::String, 40},
              {"T", FieldType::Date, 0},
              {"DT", FieldType::DateTime, 0},
              {"F", FieldType::Boolean, 0},
              {"BL", FieldType::Blob, 0}});
    t.append();
    t.setFieldValue("I", std::int64_t{-2147483648});
    t.setFieldValue("L", std::int64_t{9007199254740993});
    t.setFieldValue("D", 0.1 + 0.2);
    t.setFieldValue("C", 1234567.89);
    t.setFieldValue("B", -0.5);
    t.setFieldValue("S", std::string("Ağ \"kablo\"\n"));
    t.setFieldValue("T", *parseDate("2026-12-13"));
    t.setFieldValue("DT", *parseDateTime("2026-12-13T09:05:07.250"));
    t.setFieldValue("F", true);
    // The explicit length of 10 keeps the embedded zero byte, which would otherwise end the
    // literal.
    t.setFieldValue("BL", std::string("\x00\xff\x10 binary", 10));
    t.post();
    t.append(); // every cell null
    t.post();
    return t;
}

TEST(RowSetCodecTest, EveryColumnTypeRoundTrips)
{
    const LocalTable t = everyType();
    const std::string text = encode(t);
    // Columns are written as name/type/size objects. Dates and date-times travel as text, booleans
    // as JSON true, and blobs as base64. A null row is all nulls.
    EXPECT_NE(text.find(R"({"name":"S","type":"string","size":40})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("2026-12-13","2026-12-13T09:05:07.250",true,"AP8QIGJpbmFyeQ=="])"), std::string::npos) << text;
    EXPECT_NE(text.find("[null,null,null,null,null,null,null,null,null,null]"), std::string::npos) << text;
    const LocalTable back = decode(text);
    EXPECT_EQ(back.columns(), t.columns());
    ASSERT_EQ(back.rowCount(), 2u);
    for (std::size_t col = 0; col < t.columnCount(); ++col) {
        EXPECT_EQ(back.value(0, col), t.value(0, col)) << t.columns()[col].name;
        EXPECT_TRUE(back.isNull(1, col));
    }
}

TEST(RowSetCodecTest, ColumnNamesTravelOnce)
{
    LocalTable t;
    t.define({{"STOK_STOKNO", FieldType::Int32, 0}});
    for (int i = 0; i < 3; ++i) {
        t.append();
        t.setFieldValue("STOK_STOKNO", std::int64_t{i});
        t.post();
    }
    // Names appear only in the column header, and each row is an array of cells in column order.
    EXPECT_EQ(encode(t), R"({"columns":[{"name":"STOK_STOKNO","type":"int32","size":0}],"rows":[[0],[1],[2]]})");
}

TEST(RowSetCodecTest, NoRowsLeavesTheColumns)
{
    const LocalTable t = decode(R"({"columns":[{"name":"A","type":"string","size":5},{"name":"B","type":"double","size":0}],"rows":[]})");
    EXPECT_EQ(t.columnCount(), 2u);
    EXPECT_EQ(t.rowCount(), 0u);
    EXPECT_TRUE(t.eof());
}

// Text cells with and without escapes, whatever the spacing around them.
TEST(RowSetCodecTest, TextCellsWithAndWithoutEscapes)
{
    const LocalTable t = decode(R"({"columns":[{"name":"S","type":"string","size":0},{"name":"N","type":"int32","size":0}],)"
                                R"("rows":[["FREN BALATASI",1],["ŞANZIMAN YAĞI 🚗",2],["",3],["  ",4],)"
                                R"(["a\"b",5],["x\\",6],["\\",7],["\u011f\/\n\t",8],["\ud83d\ude97",9],["a\u0000b",10],)"
                                R"([ "önce" , 11 ],)" "\n"
                                "[\t\"sekme\"\t,12]]}");
    const std::vector<std::string_view> expected = {"FREN BALATASI", "ŞANZIMAN YAĞI 🚗", "", "  ", "a\"b", "x\\", "\\",
                                                    "ğ/\n\t", "🚗", std::string_view("a\0b", 3), "önce", "sekme"};
    ASSERT_EQ(t.rowCount(), expected.size());
    for (std::size_t row = 0; row < expected.size(); ++row) {
        EXPECT_EQ(t.text(row, 0), expected[row]) << row;
        EXPECT_EQ(t.integer(row, 1), static_cast<std::int64_t>(row + 1));
    }
}

// Invalid UTF-8 and raw control characters inside text, the latter in the forms JSON forbids.
const std::vector<std::string> BadTexts = {
    "\xff", "\x80", "ab\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "Y\xd0",
    "\x01", "\x1f", "a\tb", "a\nb", "\r", std::string("a\0b", 3)};

// A RESULT payload holding one text cell whose JSON form (quotes excluded) is `cell`.
std::string answerWithText(std::string_view cell)
{
    // Encodes a one-row answer and then puts the cell's raw text in place of the "@@" placeholder,
    // so bytes the encoder would never write reach the decoder.
    LocalTable table;
    table.define({{"ADI", FieldType::String, 20}, {"NO", FieldType::Int32, 0}});
    table.append();
    table.setFieldValue("ADI", std::string("@@"));
    table.setFieldValue("NO", std::int64_t{1});
    table.post();
    Answer answer;
    answer.result = RowSet{std::make_shared<LocalTable>(table)};
    std::string payload = encodeAnswer(answer);
    payload.replace(payload.find("@@"), 2, cell);
    return payload;
}

TEST(RowSetCodecTest, BadTextIsRejectedWithAndWithoutEscapes)
{
    // The placeholder path is first checked with good text, so the failures below come from the
    // bad bytes themselves.
    ASSERT_EQ(std::get<RowSet>(decodeAnswer(answerWithText("OK")).result).table->text(0, 0), "OK");
    for (const std::string& bad : BadTexts) {
        // Each bad text is tried alone, with text before or after it, after an escaped quote and
        // before an escaped backslash, so rejection holds whether or not the string contains
        // escapes.
        for (const std::string& cell : {bad, "x" + bad, bad + "y", R"(\")" + bad, bad + R"(\\)"})
            EXPECT_THROW(decodeAnswer(answerWithText(cell)), DecodeError) << testing::PrintToString(cell);
    }
}

// Text cells are not checked again after simdjson's first pass (unescaping checks neither UTF-8 nor
// control characters), so that pass must reject them with every kernel the library may pick at run
// time, not only with this machine's.
TEST(RowSetCodecTest, EveryParserKernelRejectsBadTextUpFront)
{
    // The active kernel is saved, and Restore puts it back when the test's scope ends.
    const simdjson::implementation* const active = simdjson::get_active_implementation();
    struct Restore {
        const simdjson::implementation* active;
        ~Restore() { simdjson::get_active_implementation() = active; }
    } restore{active};
    for (const simdjson::implementation* kernel : simdjson::get_available_implementations()) {
        // Kernels the processor cannot run are skipped.
        if (!kernel->supported_by_runtime_system())
            continue;
        simdjson::get_active_implementation() = kernel;
        for (const std::string& bad : BadTexts) {
            simdjson::ondemand::parser parser; // picks the active kernel when it first allocates
            const simdjson::padded_string text(answerWithText(bad));
            // Parsing must already fail at iterate for every bad text.
            EXPECT_NE(parser.iterate(text).error(), simdjson::SUCCESS)
                << kernel->name() << " " << testing::PrintToString(bad);
        }
    }
}

TEST(WireDateTest, DayNumbersAndText)
{
    // Dates are day numbers with day 0 on 1899-12-30, and the fraction is the time of day (0.75 is
    // 18:00). For negatives the day is rounded down: -0.25 is day -1 plus 0.75, giving 18:00 on
    // 1899-12-29.
    EXPECT_EQ(parseDate("1899-12-30"), 0.0);
    EXPECT_EQ(parseDate("1900-01-01"), 2.0);
    EXPECT_EQ(parseDate("2000-02-29"), 36585.0);
    EXPECT_EQ(formatDate(36585.0), "2000-02-29");
    EXPECT_EQ(formatDate(-1.0), "1899-12-29");
    EXPECT_EQ(formatDateTime(36585.75), "2000-02-29T18:00:00.000");
    EXPECT_EQ(formatDateTime(-0.25), "1899-12-29T18:00:00.000");
    // Rejected dates: February 29 in a non-leap year, month 13, year 0, an unpadded month, no
    // dashes, a trailing space, empty text.
    for (const char* bad : {"2001-02-29", "2000-13-01", "0000-01-01", "2000-1-01", "20000101", "2000-01-01 ", ""})
        EXPECT_FALSE(parseDate(bad)) << bad;
    // Rejected date-times: hour 24, minute 60, a space instead of T, missing milliseconds.
    for (const char* bad : {"2000-01-01T24:00:00.000", "2000-01-01T10:60:00.000", "2000-01-01 10:00:00.000",
                            "2000-01-01T10:00:00"})
        EXPECT_FALSE(parseDateTime(bad)) << bad;
}

struct BadRowSet {
    const char* name;
    const char* text;
    const char* messagePart;
};

class MalformedRowSet : public ::testing::TestWithParam<BadRowSet> {};

TEST_P(MalformedRowSet, IsRejectedWithAClearError)
{
    // Passes only on a DecodeError whose message holds the fragment.
    try {
        decode(GetParam().text);
        FAIL() << "accepted";
    } catch (const DecodeError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().messagePart), std::string::npos) << e.what();
    }
}

// A shared header with an int32 column A and a string column B, spliced into the cases by literal
// concatenation.
#define COLS_A R"("columns":[{"name":"A","type":"int32","size":0},{"name":"B","type":"string","size":3}])"

// "columns" must come before "rows". Row errors give the row index and the column name, as in "row
// 1 column A".
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRowSet,
    ::testing::Values(
        BadRowSet{"RowsBeforeColumns", R"({"rows":[],)" COLS_A "}", "expected \"columns\", then \"rows\""},
        BadRowSet{"MissingRows", "{" COLS_A "}", "missing member \"rows\""},
        BadRowSet{"MissingColumns", "{}", "missing member \"columns\""},
        BadRowSet{"UnknownType", R"({"columns":[{"name":"A","type":"money","size":0}],"rows":[]})", "unknown column type"},
        BadRowSet{"NegativeSize", R"({"columns":[{"name":"A","type":"string","size":-1}],"rows":[]})", "negative size"},
        BadRowSet{"EmptyName", R"({"columns":[{"name":"","type":"string","size":1}],"rows":[]})", "empty"},
        BadRowSet{"DuplicateColumn", R"({"columns":[{"name":"A","type":"string","size":1},{"name":"A","type":"int32","size":0}],"rows":[]})", "appears twice"},
        BadRowSet{"ColumnMissingType", R"({"columns":[{"name":"A","size":1}],"rows":[]})", "missing member \"type\""},
        BadRowSet{"RowTooShort", "{" COLS_A R"(,"rows":[[1]]})", "row 0: fewer cells"},
        BadRowSet{"RowTooLong", "{" COLS_A R"(,"rows":[[1,"x",2]]})", "row 0: more cells"},
        BadRowSet{"RowNotArray", "{" COLS_A R"(,"rows":[{}]})", "row 0"},
        BadRowSet{"TextInIntColumn", "{" COLS_A R"(,"rows":[[1,"x"],["2","y"]]})", "row 1 column A: expected a int32"},
        BadRowSet{"IntOutOfRange", "{" COLS_A R"(,"rows":[[4294967296,"x"]]})", "out of 32-bit range"},
        BadRowSet{"NumberInTextColumn", "{" COLS_A R"(,"rows":[[1,2]]})", "column B"},
        BadRowSet{"BadDate", R"({"columns":[{"name":"T","type":"date","size":0}],"rows":[["2026-02-30"]]})", "malformed date"},
        BadRowSet{"BadBase64", R"({"columns":[{"name":"P","type":"blob","size":0}],"rows":[["@@@"]]})", "malformed base64"},
        BadRowSet{"BadBoolean", R"({"columns":[{"name":"F","type":"boolean","size":0}],"rows":[[1]]})", "expected a boolean"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(MalformedRowSetLimits, TooManyColumns)
{
    std::string text = R"({"columns":[)";
    // i runs to MaxColumns inclusive, one column more than allowed. The trailing comma is replaced
    // by ']'.
    for (std::size_t i = 0; i <= MaxColumns; ++i)
        text += R"({"name":"C)" + std::to_string(i) + R"(","type":"int32","size":0},)";
    text.back() = ']';
    text += R"(,"rows":[]})";
    EXPECT_THROW(decode(text), DecodeError);
}

} // namespace
} // namespace zelvan
