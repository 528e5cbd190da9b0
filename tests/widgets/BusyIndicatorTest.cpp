/*
 * Checks that a BusyIndicator on an exposed window stays hidden and stopped until start(), then
 * shows and repaints differently over time, and hides and stops again after stop().
 */
#include "ui/widgets/BusyIndicator.h"

#include <QTest>

#include <gtest/gtest.h>

namespace zelvan {
namespace {

TEST(BusyIndicator, HiddenWhenIdleShownAndAnimatedWhileRunning)
{
    QWidget window;
    auto* indicator = new BusyIndicator(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(indicator->isVisible());
    EXPECT_FALSE(indicator->running());

    indicator->start();
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_TRUE(indicator->running());
    const QImage first = indicator->grab().toImage();
    EXPECT_TRUE(QTest::qWaitFor([&] { return indicator->grab().toImage() != first; }));

    indicator->stop();
    EXPECT_FALSE(indicator->isVisible());
    EXPECT_FALSE(indicator->running());
}

} // namespace
} // namespace zelvan
