/*
 * Exercises CountedTabWidget, which keeps each tab's raw caption of the form count=title, splits
 * it into a count and a title, and draws counts above zero in red at the top right of the text
 * area. Most tests fill the widget with the main window's ten tabs, show it, and then check
 * painted pixels, the rectangles reported by tabArea, how tabs wrap into rows as the width
 * changes, and hit testing by click and by tabIndexAt. Screenshots are saved for inspection.
 */
#include "tests/widgets/Shots.h"
#include "ui/widgets/CountedTabWidget.h"
#include "ui/widgets/Icons.h"

#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <array>

namespace zelvan {
namespace {

using testing::redPixels;
using testing::saveShot;

struct TabSpec {
    int icon;
    const char* caption;
};

// The main window's tabs with the counts of a start-up load.
constexpr std::array<TabSpec, 10> MainTabs{{
    {0, "25=Stok Listesi"},
    {8, "12=Sepet"},
    {3, "Önceki Siparişler"},
    {1, "Cari Ekstre"},
    {10, "0=Yeni Stoklar"},
    {6, "7=Kampanyalı"},
    {5, "1=Duyurular"},
    {7, "2=Bakiyeler"},
    {12, "Sanal Pos"},
    {13, "3=Dosyalar"},
}};

// Each tab gets an empty text and then its raw caption, so the count and title come only from
// setTabCaption.
void fill(CountedTabWidget& tabs)
{
    for (const TabSpec& spec : MainTabs) {
        const int index = tabs.addTab(new QWidget, tabIcon(spec.icon), QString());
        tabs.setTabCaption(index, QString::fromUtf8(spec.caption));
    }
}

// The part of a tab right of its icon, in the tab widget's coordinates.
QRect textAreaInWidget(const CountedTabWidget& tabs, int index)
{
    // Moves the left edge 36 pixels in so that the icon falls outside the area.
    const QRect area = tabs.tabArea(index).adjusted(4 + 32, 0, 0, 0);
    // tabArea is in tab bar coordinates, while the grabbed image covers the whole widget, so the
    // corner is mapped first.
    return {tabs.tabBar()->mapTo(&tabs, area.topLeft()), area.size()};
}

// Grabs only once the window is exposed, so the image holds real painting.
QImage shown(CountedTabWidget& tabs)
{
    tabs.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    return tabs.grab().toImage();
}

TEST(CountedTabWidget, KeepsTheRawCaptionAndShowsItsParts)
{
    CountedTabWidget tabs;
    const int index = tabs.addTab(new QWidget, QStringLiteral("Sepet"));
    tabs.setTabCaption(index, QStringLiteral("12=Sepet"));
    EXPECT_EQ(tabs.tabCaption(index), QStringLiteral("12=Sepet"));
    EXPECT_EQ(tabs.tabCounts(index).count, 12);
    EXPECT_EQ(tabs.tabCounts(index).title, QStringLiteral("Sepet"));
}

TEST(CountedTabWidget, DrawsACountAboveZeroInRedAtTheTopRight)
{
    CountedTabWidget tabs;
    fill(tabs);
    tabs.resize(1200, 300);
    const QImage image = shown(tabs);
    saveShot(tabs.grab(), "tabs-wide");

    // "Önceki Siparişler" has no count and "0=Yeni Stoklar" has a zero count, so neither may show
    // any red.
    for (std::size_t i = 0; i < MainTabs.size(); ++i) {
        const int index = static_cast<int>(i);
        const QRect area = textAreaInWidget(tabs, index);
        const bool counted = tabs.tabCounts(index).count > 0;
        EXPECT_EQ(redPixels(image, area) > 0, counted) << MainTabs[i].caption;
        if (counted) {
            // The upper right quarter of the text area; if it holds every red pixel of the area,
            // the count is drawn there.
            const QRect topRight(area.center().x(), area.top(), area.width() / 2, area.height() / 2);
            EXPECT_EQ(redPixels(image, topRight), redPixels(image, area)) << MainTabs[i].caption;
        }
    }
}

TEST(CountedTabWidget, ZeroCountLooksExactlyLikeThePlainTitle)
{
    const auto picture = [](const char* caption) {
        CountedTabWidget tabs;
        tabs.addTab(new QWidget, tabIcon(0), QString());
        tabs.setTabCaption(0, QString::fromUtf8(caption));
        tabs.resize(300, 120);
        return shown(tabs);
    };
    const QImage zero = picture("0=Stok Listesi");
    // A zero count must draw pixel for pixel like no count, while 4 must differ.
    EXPECT_EQ(zero, picture("Stok Listesi"));
    EXPECT_NE(zero, picture("4=Stok Listesi"));
}

TEST(CountedTabWidget, TabsWrapOntoRowsAndAreChosenWhereTheyAreDrawn)
{
    CountedTabWidget tabs;
    fill(tabs);
    tabs.resize(400, 400); // three tabs a row
    shown(tabs);
    saveShot(tabs.grab(), "tabs-narrow");

    // At three a row, ten tabs fill rows of 3, 3, 3 and 1: tab 3 starts the second row, tab 7 is
    // second in the third row, and the bar is four tab heights tall.
    EXPECT_EQ(tabs.tabArea(0), QRect(0, 0, CountedTabWidget::TabWidth, CountedTabWidget::TabHeight));
    EXPECT_EQ(tabs.tabArea(3), QRect(0, CountedTabWidget::TabHeight, CountedTabWidget::TabWidth, CountedTabWidget::TabHeight));
    EXPECT_EQ(tabs.tabArea(7).topLeft(), QPoint(CountedTabWidget::TabWidth, 2 * CountedTabWidget::TabHeight));
    EXPECT_EQ(tabs.tabBar()->height(), 4 * CountedTabWidget::TabHeight);
    // The page starts below all four rows instead of overlapping them.
    EXPECT_GE(tabs.currentWidget()->mapTo(&tabs, QPoint(0, 0)).y(), 4 * CountedTabWidget::TabHeight);

    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabArea(7).center());
    EXPECT_EQ(tabs.currentIndex(), 7);
    EXPECT_EQ(tabs.tabIndexAt(tabs.tabArea(4).center()), 4);

    // A hidden tab leaves no gap.
    tabs.setTabVisible(1, false);
    // Hiding tab 1 gives it an empty area and moves tab 2 into its slot, the second column of the
    // first row.
    EXPECT_TRUE(tabs.tabArea(1).isEmpty());
    EXPECT_EQ(tabs.tabArea(2), QRect(CountedTabWidget::TabWidth, 0, CountedTabWidget::TabWidth, CountedTabWidget::TabHeight));
    EXPECT_EQ(tabs.tabIndexAt(QPoint(CountedTabWidget::TabWidth + 5, 5)), 2);
}

TEST(CountedTabWidget, RowsFollowTheWidth)
{
    CountedTabWidget tabs;
    fill(tabs);
    tabs.resize(1200, 300);
    shown(tabs);
    EXPECT_EQ(tabs.tabBar()->height(), CountedTabWidget::TabHeight);
    tabs.resize(600, 300); // five a row
    // The relayout after a resize is posted, so pending events are flushed before the bar height
    // is read; ten tabs at five a row need two rows, and tab 5 starts the second.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(tabs.tabBar()->height(), 2 * CountedTabWidget::TabHeight);
    EXPECT_EQ(tabs.tabArea(5).topLeft(), QPoint(0, CountedTabWidget::TabHeight));
}

} // namespace
} // namespace zelvan
