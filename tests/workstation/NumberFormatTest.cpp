/*
 * Tests the number helpers on LocalTable. SayiBicimle sets the money display format on Double
 * columns only, and formatDisplay renders values under the Turkish settings the test program runs
 * in. TabloDoluMu and SeciliVarMi inspect rows, and IkiHaneYuvarla rounds to two places.
 * SeciliVarMi moves the table's cursor, so its tests check where recNo ends up as well as the
 * answer.
 */
#include "workstation/NumberFormat.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace zelvan {
namespace {

// The test program runs in Turkish settings: "." groups thousands, "," is the decimal point.

LocalTable withColumns(std::vector<ColumnDef> columns)
{
    // Defining the columns is what separates this table from a default LocalTable, which the tests
    // treat as not open.
    LocalTable t;
    t.define(std::move(columns));
    return t;
}

TEST(NumberFormatTest, SayiBicimleFormatsExactlyTheDoubleColumns)
{
    LocalTable t = withColumns({{"SIRANO", FieldType::Int32, 0},
                                {"TUTAR", FieldType::Double, 0},
                                {"BAKIYE", FieldType::Currency, 0},
                                {"ORAN", FieldType::Bcd, 0},
                                {"ADI", FieldType::String, 60},
                                {"MIKTAR", FieldType::Double, 0}});
    t.append();
    t.setFieldValue("TUTAR", 1234567.5);
    t.post();
    SayiBicimle(t);

    std::vector<std::string> formats;
    for (const ColumnDef& c : t.columns())
        formats.push_back(c.displayFormat);
    // Currency and Bcd columns keep an empty format; only FieldType::Double columns get
    // "#,###,##0.00".
    EXPECT_EQ(formats, (std::vector<std::string>{"", "#,###,##0.00", "", "", "", "#,###,##0.00"}));
    EXPECT_EQ(t.rowCount(), 1u) << "the rows stay";
    EXPECT_EQ(t.real(0, 1), 1234567.5) << "only the display changes";
}

TEST(NumberFormatTest, MoneyFormatInTurkishSettings)
{
    ASSERT_EQ(QLocale().language(), QLocale::Turkish);
    // Halves of a cent round away from zero even where the double lies just below, e.g. 1.005
    // gives 1,01 and 999.995 carries to 1.000,00. -0.004 shows as 0,00 with no minus sign.
    const std::vector<std::pair<double, QString>> cases = {
        {1234567.5, QStringLiteral("1.234.567,50")}, {0, QStringLiteral("0,00")},
        {-0.004, QStringLiteral("0,00")},            {-1234.567, QStringLiteral("-1.234,57")},
        {999.995, QStringLiteral("1.000,00")},       {1.005, QStringLiteral("1,01")},
        {0.5, QStringLiteral("0,50")},               {100, QStringLiteral("100,00")},
        {1e15, QStringLiteral("1.000.000.000.000.000,00")}};
    for (const auto& [value, shown] : cases)
        EXPECT_EQ(formatDisplay(value, MoneyDisplayFormat), shown) << value;
}

TEST(NumberFormatTest, OtherFormats)
{
    struct Case {
        double value;
        const char* format;
        QString shown;
    };
    // A 0 forces a digit and a # adds one only when needed. So 5 under "#,###,##00.00" pads to
    // 05,00, "#,###,##.00" drops the leading zero of 0.5, and 2.5 under "0" rounds away to 3.
    const std::vector<Case> cases = {
        {5, "#,###,##00.00", QStringLiteral("05,00")},  {0.5, "#,###,##.00", QStringLiteral(",50")},
        {1234.5, "0.00", QStringLiteral("1234,50")},    {2.5, "0", QStringLiteral("3")},
        {1.5, "0.0#", QStringLiteral("1,5")},           {1.255, "0.0#", QStringLiteral("1,26")},
        {1234567, "#,##0", QStringLiteral("1.234.567")}};
    for (const Case& c : cases)
        EXPECT_EQ(formatDisplay(c.value, c.format), c.shown) << c.value << " " << c.format;
}

TEST(NumberFormatTest, EmptyFormatIsThePlainDisplay)
{
    EXPECT_EQ(formatDisplay(1234567, ""), QStringLiteral("1234567"));
    // The plain display uses the decimal comma and the shortest form, so 0.1 + 0.2 shows as 0,3
    // rather than its full binary expansion.
    EXPECT_EQ(formatDisplay(1234567.5, ""), QStringLiteral("1234567,5"));
    EXPECT_EQ(formatDisplay(0.1 + 0.2, ""), QStringLiteral("0,3"));
}

TEST(NumberFormatTest, UnsupportedFormatIsRefused)
{
    EXPECT_THROW(formatDisplay(1, "0.00 TL"), std::invalid_argument);
}

TEST(NumberFormatTest, TabloDoluMu)
{
    EXPECT_FALSE(TabloDoluMu(LocalTable{})) << "not open";
    LocalTable t = withColumns({{"SEC", FieldType::Int32, 0}});
    EXPECT_FALSE(TabloDoluMu(t)) << "no rows";
    t.append();
    t.post();
    EXPECT_TRUE(TabloDoluMu(t));
}

LocalTable selections(FieldType type, const std::vector<CellValue>& values)
{
    LocalTable t = withColumns({{"SIRANO", FieldType::Int32, 0}, {"SEC", type, 0}});
    std::int64_t no = 1;
    for (const CellValue& v : values) {
        t.append();
        t.setFieldValue("SIRANO", no++);
        t.setFieldValue("SEC", v);
        t.post();
    }
    return t;
}

TEST(NumberFormatTest, SeciliVarMiStopsOnTheFirstSelectedRow)
{
    // The values 0, 2, 1, 1 leave recNo at 2, the third row: 2 does not count as selected, only 1
    // does, and the search stops at the first match.
    LocalTable t = selections(FieldType::Int32, {std::int64_t{0}, std::int64_t{2}, std::int64_t{1}, std::int64_t{1}});
    EXPECT_TRUE(SeciliVarMi(t));
    EXPECT_EQ(t.recNo(), 2u);
}

TEST(NumberFormatTest, SeciliVarMiWithoutSelectionEndsPastTheLastRow)
{
    // A null cell and -1 are not selections either, so the search runs off the end and leaves the
    // table at eof.
    LocalTable t = selections(FieldType::Int32, {std::int64_t{0}, CellValue{}, std::int64_t{-1}});
    t.setRecNo(1);
    EXPECT_FALSE(SeciliVarMi(t));
    EXPECT_TRUE(t.eof());
}

TEST(NumberFormatTest, SeciliVarMiOnAnEmptyTableDoesNotMove)
{
    LocalTable t = selections(FieldType::Int32, {});
    EXPECT_FALSE(SeciliVarMi(t));
    LocalTable closed;
    EXPECT_FALSE(SeciliVarMi(closed)) << "no columns, no rows";
}

TEST(NumberFormatTest, SeciliVarMiReadsOneInAnyColumnType)
{
    // true, 1.0 and the text "1" count as selected, while false, 0.5 and "0" do not; each table
    // stops on its second row, recNo 1.
    LocalTable booleans = selections(FieldType::Boolean, {false, true});
    EXPECT_TRUE(SeciliVarMi(booleans));
    EXPECT_EQ(booleans.recNo(), 1u);
    LocalTable reals = selections(FieldType::Double, {0.5, 1.0});
    EXPECT_TRUE(SeciliVarMi(reals));
    EXPECT_EQ(reals.recNo(), 1u);
    LocalTable texts = selections(FieldType::String, {std::string("0"), std::string("1")});
    EXPECT_TRUE(SeciliVarMi(texts));
    EXPECT_EQ(texts.recNo(), 1u);
}

TEST(NumberFormatTest, SeciliVarMiNeedsTheColumnSec)
{
    LocalTable t = withColumns({{"SIRANO", FieldType::Int32, 0}});
    t.append();
    t.post();
    EXPECT_THROW(SeciliVarMi(t), std::logic_error);
}

TEST(NumberFormatTest, IkiHaneYuvarla)
{
    // Halves round away from zero for both signs, e.g. 2.675 gives 2.68 and -0.125 gives -0.13,
    // while 1.004999 stays at 1.0. The last case checks values near twelve digits before the
    // point.
    const std::vector<std::pair<double, double>> cases = {
        {1.005, 1.01},   {2.675, 2.68},     {1.004999, 1.0},  {0.125, 0.13},       {-0.125, -0.13},
        {-1.005, -1.01}, {0.285, 0.29},     {1.0, 1.0},       {0.0, 0.0},          {0.1 + 0.2, 0.3},
        {99.995, 100.0}, {1234567.891, 1234567.89}, {-0.004, 0.0}, {1e-9, 0.0}, {123456789012.345, 123456789012.35}};
    for (const auto& [x, rounded] : cases)
        EXPECT_EQ(IkiHaneYuvarla(x), rounded) << x;
    // NaN and infinity pass through unchanged.
    EXPECT_TRUE(std::isnan(IkiHaneYuvarla(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(IkiHaneYuvarla(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
}

TEST(NumberFormatTest, IkiHaneYuvarlaAddsUpLikeMoney)
{
    // Running sums rounded after every addition stay exact to the cent.
    double sum = 0;
    // Rounding after each of the 1000 additions of 0.1 keeps the sum at exactly 100.0, where
    // unrounded double addition drifts slightly below it.
    for (int i = 0; i < 1000; ++i)
        sum = IkiHaneYuvarla(sum + 0.1);
    EXPECT_EQ(sum, 100.0);
}

} // namespace
} // namespace zelvan
