/*
 * Checks the scrolling line: items are kept verbatim and removed by clear, the position starts at
 * the right edge and decreases only between start and stop, and items render as markup, so a red
 * font colour yields red pixels on screen.
 */
#include "tests/widgets/Shots.h"
#include "ui/widgets/Marquee.h"

#include <QTest>

#include <gtest/gtest.h>

namespace zelvan {
namespace {

TEST(Marquee, KeepsItemsExactlyAsAdded)
{
    Marquee line;
    // Leading, trailing and doubled spaces, along with the tags, must all survive unchanged.
    const QString item = QStringLiteral(" <b>Kampanya</b>  başladı ");
    line.addHtmlItem(item);
    line.addHtmlItem(QStringLiteral("ikinci"));
    EXPECT_EQ(line.items(), (QStringList{item, QStringLiteral("ikinci")}));
    line.clear();
    EXPECT_TRUE(line.items().isEmpty());
}

TEST(Marquee, ScrollsRightToLeftOnlyWhileStarted)
{
    Marquee line;
    line.resize(300, 40);
    line.addHtmlItem(QStringLiteral("Yeni ürünler"));
    line.show();
    // Scrolling starts only once the window is exposed, so its width is final when the start
    // position is read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&line));
    line.start();
    EXPECT_TRUE(line.scrolling());
    const int start = line.position();
    EXPECT_EQ(start, line.width()); // enters at the right edge
    EXPECT_TRUE(QTest::qWaitFor([&] { return line.position() < start; }));

    line.stop();
    EXPECT_FALSE(line.scrolling());
    const int stopped = line.position();
    // After stop, 100 ms of event processing must leave the position unchanged.
    QTest::qWait(100);
    EXPECT_EQ(line.position(), stopped);
}

TEST(Marquee, RendersTheMarkupNotItsText)
{
    Marquee line;
    line.resize(500, 40);
    line.addHtmlItem(QStringLiteral("<font color=\"#ff0000\"><b>%20 indirim</b></font>  tüm ürünlerde"));
    line.addHtmlItem(QStringLiteral("<i>Yeni katalog</i>"));
    line.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&line));
    line.start();
    // The red words come into view as the line moves in.
    EXPECT_TRUE(QTest::qWaitFor([&] { return testing::redPixels(line.grab().toImage(), line.rect()) > 100; }, 10000));
    testing::saveShot(line.grab(), "marquee");
}

} // namespace
} // namespace zelvan
