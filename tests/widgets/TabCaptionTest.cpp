/*
 * Checks parseTabCaption, which splits a caption at its first '=' into a count and a title. The
 * count is taken only when the prefix is a plain integer that fits in an int; otherwise it is 0
 * but the title is still used. A caption without '=' becomes the whole title and is not cut, while
 * a title after the sign is cut to 100 UTF-16 units without breaking a surrogate pair.
 */
#include "ui/widgets/TabCaption.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zelvan {
namespace {

struct CaptionCase {
    const char* caption;
    int count;
    const char* title;
};

void PrintTo(const CaptionCase& c, std::ostream* os)
{
    *os << '"' << c.caption << '"';
}

class TabCaptionParse : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(TabCaptionParse, SplitsAtTheFirstEqualsSign)
{
    const CaptionCase& c = GetParam();
    const TabCaption parsed = parseTabCaption(QString::fromUtf8(c.caption));
    EXPECT_EQ(parsed.count, c.count);
    EXPECT_EQ(parsed.title, QString::fromUtf8(c.title));
}

// "2,5", "abc" and "99999999999" each give count 0 but keep their title, "-3" keeps the negative
// number, and "=Bakiyeler" has an empty prefix and gets 0.
INSTANTIATE_TEST_SUITE_P(Captions, TabCaptionParse,
                         ::testing::Values(CaptionCase{"12=Sepet", 12, "Sepet"},
                                           CaptionCase{"0=Stok Listesi", 0, "Stok Listesi"},
                                           CaptionCase{"Stok Listesi", 0, "Stok Listesi"},
                                           CaptionCase{"Kampanyalı Stoklar", 0, "Kampanyalı Stoklar"},
                                           CaptionCase{"7=Kampanyalı", 7, "Kampanyalı"},
                                           CaptionCase{"2=a=b", 2, "a=b"},
                                           CaptionCase{"=Bakiyeler", 0, "Bakiyeler"},
                                           CaptionCase{"2,5=Bakiyeler", 0, "Bakiyeler"},
                                           CaptionCase{"abc=Dosyalar", 0, "Dosyalar"},
                                           CaptionCase{"99999999999=Sepet", 0, "Sepet"},
                                           CaptionCase{"-3=Sepet", -3, "Sepet"},
                                           CaptionCase{"5=", 5, ""},
                                           CaptionCase{"", 0, ""}));

TEST(TabCaption, TitleAfterTheSignIsCutToOneHundredCharacters)
{
    const QString longTitle(150, QLatin1Char('x'));
    // 150 characters after "4=" are cut to the first 100; the same text without the sign is kept
    // whole.
    EXPECT_EQ(parseTabCaption(QStringLiteral("4=") + longTitle).title, longTitle.left(100));
    EXPECT_EQ(parseTabCaption(longTitle).title, longTitle);
}

TEST(TabCaption, CutNeverSplitsACharacterOutsideTheBasicPlane)
{
    // The final character takes two UTF-16 units, making 101 in all; a cut at 100 would leave a
    // lone high surrogate, so the whole character is dropped, leaving 99.
    const QString title = QString(99, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x9A\x97"); // a car
    EXPECT_EQ(parseTabCaption(QStringLiteral("1=") + title).title, QString(99, QLatin1Char('a')));
}

} // namespace
} // namespace zelvan
