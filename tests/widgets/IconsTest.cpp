#include "tests/widgets/Shots.h"
#include "ui/widgets/Icons.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace zelvan {
namespace {

// Every picture is drawn, none equals another, and a number outside the list gives nothing.
TEST(Icons, TabIconsAreDistinctAndOnlyForTheListsNumbers)
{
    std::vector<QImage> seen;
    for (int number = 0; number < TabIconCount; ++number) {
        const QIcon icon = tabIcon(number);
        ASSERT_FALSE(icon.isNull()) << number;
        const QImage image = icon.pixmap(32, 32).toImage();
        for (const QImage& other : seen)
            EXPECT_NE(image, other) << number;
        seen.push_back(image);
    }
    EXPECT_TRUE(tabIcon(-1).isNull());
    EXPECT_TRUE(tabIcon(TabIconCount).isNull());
}

TEST(Icons, StockStateIconsAreDistinctAndOnlyForKnownStates)
{
    std::vector<QImage> seen;
    for (int state = 0; state < StockStateCount; ++state) {
        const QPixmap icon = statusIcon(state);
        ASSERT_EQ(icon.size(), QSize(16, 16)) << state;
        for (const QImage& other : seen)
            EXPECT_NE(icon.toImage(), other) << state;
        seen.push_back(icon.toImage());
    }
    EXPECT_EQ(statusIcon(ssVar, 24).size(), QSize(24, 24));
    EXPECT_TRUE(statusIcon(-1).isNull());
    EXPECT_TRUE(statusIcon(StockStateCount).isNull());
}

TEST(Icons, FixedPicturesOfTheBuild)
{
    EXPECT_FALSE(companyLogo().isNull());
    EXPECT_FALSE(defaultBanner().isNull());
    EXPECT_EQ(menuIcon().availableSizes().value(0), QSize(48, 48));

    // One sheet of everything, for looking at.
    QPixmap sheet(640, 260);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (int number = 0; number < TabIconCount; ++number)
        p.drawPixmap(4 + number * 40, 4, tabIcon(number).pixmap(32, 32));
    for (int state = 0; state < StockStateCount; ++state)
        p.drawPixmap(4 + state * 40, 44, statusIcon(state, 24));
    p.drawPixmap(300, 40, menuIcon().pixmap(48, 48));
    p.drawPixmap(4, 80, companyLogo());
    p.drawPixmap(4, 150, defaultBanner().scaledToHeight(100));
    p.end();
    testing::saveShot(sheet, "icons");
}

} // namespace
} // namespace zelvan
