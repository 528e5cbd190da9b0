#include "ui/widgets/ColumnFitting.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zelvan {
namespace {

TEST(ColumnFitting, BasketGridOfTwelveHundredThirtyPixelsGivesWeightThreeNinetyPixels)
{
    // Fourteen visible columns weighing 40; the grid keeps 30 pixels for itself.
    const std::vector<int> weights{3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2};
    const std::vector<int> widths = widthsByWeight(weights, 1230 - 30);
    ASSERT_EQ(widths.size(), weights.size());
    EXPECT_EQ(widths[0], 90);
    EXPECT_EQ(widths[13], 60);
}

struct FitCase {
    std::vector<int> weights;
    double available;
    std::vector<int> widths;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << "weights";
    for (int weight : c.weights)
        *os << ' ' << weight;
    *os << " in " << c.available;
}

class WidthsByWeight : public ::testing::TestWithParam<FitCase> {};

TEST_P(WidthsByWeight, SharesByWeightAndTruncates)
{
    EXPECT_EQ(widthsByWeight(GetParam().weights, GetParam().available), GetParam().widths);
}

INSTANTIATE_TEST_SUITE_P(Cases, WidthsByWeight,
                         ::testing::Values(FitCase{{1, 2}, 100, {33, 66}},           // unit 33.33…
                                           FitCase{{1, 1, 1}, 100, {33, 33, 33}},
                                           FitCase{{3, 0, 1}, 41.9, {31, 0, 10}},    // hidden key column
                                           FitCase{{2, 2}, 1.0, {0, 0}},
                                           FitCase{{0, 0}, 500, {0, 0}},             // nothing to share by
                                           FitCase{{}, 500, {}},
                                           FitCase{{1, 2}, -20, {0, 0}},             // grid narrower than its reserve
                                           FitCase{{-1, 2}, 100, {0, 100}}));

struct GiveWayCase {
    std::vector<int> widths, least;
    int available;
    std::vector<int> fitted;
};

class GiveWay : public ::testing::TestWithParam<GiveWayCase> {};

TEST_P(GiveWay, RaisesTheNarrowAndTakesTheExcessFromTheRoomOfTheOthers)
{
    EXPECT_EQ(giveWay(GetParam().widths, GetParam().least, GetParam().available), GetParam().fitted);
}

INSTANTIATE_TEST_SUITE_P(Cases, GiveWay,
                         ::testing::Values(GiveWayCase{{30, 30, 30}, {10, 10, 10}, 90, {30, 30, 30}}, // nothing binds
                                           // 20 more for the first, taken from the room of the others (20 each)
                                           GiveWayCase{{30, 30, 30}, {50, 10, 10}, 90, {50, 20, 20}},
                                           // 20 too wide, taken in proportion to the room (40 and 10)
                                           GiveWayCase{{50, 30}, {10, 20}, 60, {34, 26}},
                                           // not enough room: every one at its least, wider than asked
                                           GiveWayCase{{30, 30}, {40, 25}, 50, {40, 25}},
                                           GiveWayCase{{}, {}, 100, {}}));

TEST(ColumnFitting, WideOnlyAboveElevenFiftyTwoPixels)
{
    EXPECT_FALSE(wideScreen(1024));
    EXPECT_FALSE(wideScreen(1152));
    EXPECT_TRUE(wideScreen(1153));
    EXPECT_TRUE(wideScreen(1280));
}

} // namespace
} // namespace zelvan
