/*
 * Checks the picture set: each tab icon and each stock-state icon is drawn, no two are
 * pixel-equal, and numbers outside their ranges give null results. Further tests check that every
 * offered size holds a real shape, that stock states differ in colour and in lightness, and that
 * the logo, banner and menu icon have their text and marks in the expected regions. The helpers
 * coverage and expectDrawn serve the size test, and the last test paints everything onto one sheet
 * and saves it.
 */
#include "tests/widgets/Shots.h"
#include "ui/widgets/Icons.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace zelvan {
namespace {

// Every picture is drawn, none equals another, and a number outside the list gives nothing.
TEST(Icons, TabIconsAreDistinctAndOnlyForTheListsNumbers)
{
    // Each new image is compared with every earlier one, so all pairs are checked: for n icons
    // that is n(n-1)/2 comparisons.
    std::vector<QImage> seen;
    for (int number = 0; number < TabIconCount; ++number) {
        const QIcon icon = tabIcon(number);
        ASSERT_FALSE(icon.isNull()) << number;
        // Rendering every icon at the same 32x32 size makes QImage equality compare pixel data of
        // equal size.
        const QImage image = icon.pixmap(32, 32).toImage();
        for (const QImage& other : seen)
            EXPECT_NE(image, other) << number;
        seen.push_back(image);
    }
    // Both sides of the valid range are probed: -1 just below it and TabIconCount just past the
    // last index.
    EXPECT_TRUE(tabIcon(-1).isNull());
    EXPECT_TRUE(tabIcon(TabIconCount).isNull());
}

TEST(Icons, StockStateIconsAreDistinctAndOnlyForKnownStates)
{
    std::vector<QImage> seen;
    for (int state = 0; state < StockStateCount; ++state) {
        const QPixmap icon = statusIcon(state);
        // With no size argument statusIcon is expected to give 16x16.
        ASSERT_EQ(icon.size(), QSize(16, 16)) << state;
        for (const QImage& other : seen)
            EXPECT_NE(icon.toImage(), other) << state;
        seen.push_back(icon.toImage());
    }
    // The second argument sets the edge length; ssVar serves only as a sample state here.
    EXPECT_EQ(statusIcon(ssVar, 24).size(), QSize(24, 24));
    EXPECT_TRUE(statusIcon(-1).isNull());
    EXPECT_TRUE(statusIcon(StockStateCount).isNull());
}

// Opaque pixels of `image`, as a share of all.
double coverage(const QImage& image)
{
    // A pixel counts as opaque only above alpha 128, so faint antialiased edges are left out.
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    // Example: 300 opaque pixels in a 32x32 image give 300/1024 ≈ 0.29.
    return static_cast<double>(opaque) / (image.width() * image.height());
}

// A pictogram drawn: a shape with outline, fill and smoothed edges, neither nothing nor a filled square.
void expectDrawn(const QImage& image)
{
    // Below 0.15 the image is nearly empty; above 0.95 it is nearly a filled square.
    EXPECT_GT(coverage(image), 0.15);
    EXPECT_LT(coverage(image), 0.95);
    // At least four colours are needed, since outline, fill and blended edges should not reduce to
    // a single flat colour.
    EXPECT_GE(testing::colourCount(image, image.rect()), 4);
}

TEST(Icons, EveryPictogramIsDrawnAtEverySizeItIsOfferedIn)
{
    for (int number = 0; number < TabIconCount; ++number) {
        const QIcon icon = tabIcon(number);
        // QList equality depends on order, so exactly 16, 32 and 64, in that order, must be
        // offered.
        EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {64, 64}})) << number;
        for (const QSize size : icon.availableSizes()) {
            SCOPED_TRACE(::testing::Message() << "tab icon " << number << " at " << size.width());
            const QImage image = icon.pixmap(size).toImage();
            // The pixmap must come back at the requested size rather than at some other size.
            ASSERT_EQ(image.size(), size);
            expectDrawn(image);
        }
    }
    for (int state = 0; state < StockStateCount; ++state)
        for (int size : {16, 24}) {
            SCOPED_TRACE(::testing::Message() << "stock state " << state << " at " << size);
            expectDrawn(statusIcon(state, size).toImage());
        }
}

// Each stock state has its own colour and, for whoever does not tell the colours apart, its own shape:
// the icons differ plainly in colour, and in lightness on a white ground at the grid's size.
TEST(Icons, StockStatesDifferInColourAndInShape)
{
    // Gives the luma of the pixel as if laid over white: a fully transparent pixel yields 255 and
    // an opaque pure red yields 0.299*255 ≈ 76.
    const auto lightness = [](const QImage& image, int x, int y) {
        const QColor c = image.pixelColor(x, y);
        const double a = c.alphaF();
        return a * (0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue()) + (1 - a) * 255;
    };
    // Since b starts at a+1, each unordered pair is tested once.
    for (int a = 0; a < StockStateCount; ++a)
        for (int b = a + 1; b < StockStateCount; ++b) {
            SCOPED_TRACE(::testing::Message() << "states " << a << " and " << b);
            const QImage first = statusIcon(a).toImage();
            const QImage second = statusIcon(b).toImage();
            const QColor ca = testing::commonestColour(first);
            const QColor cb = testing::commonestColour(second);
            // Sum of the RGB channel gaps between the two commonest colours; for example (200,0,0)
            // against (0,150,0) gives 350, well above 80.
            const int distance = std::abs(ca.red() - cb.red()) + std::abs(ca.green() - cb.green())
                                 + std::abs(ca.blue() - cb.blue());
            EXPECT_GE(distance, 80) << ca.name().toStdString() << " " << cb.name().toStdString();
            int differing = 0;
            for (int y = 0; y < first.height(); ++y)
                for (int x = 0; x < first.width(); ++x)
                    differing += std::abs(lightness(first, x, y) - lightness(second, x, y)) > 64 ? 1 : 0;
            // At the default 16x16 size, at least 12 of the 256 pixels must differ in this way.
            EXPECT_GE(differing, 12);
        }
}

TEST(Icons, FixedPicturesShowTheirWordsAndMarks)
{
    const QColor orange(0xf39c12);
    const QImage logo = companyLogo().toImage();
    ASSERT_EQ(logo.size(), QSize(200, 64));
    // A fully transparent top-left pixel shows the corner is cut away.
    EXPECT_EQ(qAlpha(logo.pixel(0, 0)), 0) << "rounded corners";
    // Text regions start at x=54, to the right of the mark region at x 10..50, with the upper band
    // holding the name and the lower band the orange word.
    EXPECT_GT(testing::pixelsNear(logo, QRect(54, 6, 140, 30), Qt::white, 40), 150) << "ZELVAN in white";
    EXPECT_GT(testing::pixelsNear(logo, QRect(54, 32, 140, 24), orange, 40), 60) << "B2B in orange";
    EXPECT_GT(testing::pixelsNear(logo, QRect(10, 12, 40, 44), orange, 8), 200) << "the Z";

    const QImage banner = defaultBanner().toImage();
    ASSERT_EQ(banner.size(), QSize(600, 100));
    // Unlike the logo, the banner is opaque at its corner.
    EXPECT_EQ(qAlpha(banner.pixel(0, 0)), 255);
    EXPECT_GT(testing::pixelsNear(banner, QRect(24, 10, 560, 46), Qt::white, 40), 400) << "ZELVAN B2B in white";
    EXPECT_GT(testing::pixelsNear(banner, QRect(24, 56, 560, 32), orange, 40), 100) << "the slogan in orange";

    // Three bars, one above the other.
    const QIcon menu = menuIcon();
    // value(0) returns an invalid QSize on an empty list, so a missing size fails the check
    // instead of crashing.
    EXPECT_EQ(menu.availableSizes().value(0), QSize(48, 48));
    const QImage bars = menu.pixmap(48, 48).toImage();
    // Counts the runs of opaque pixels down the centre column x=24: a run starts where a pixel is
    // opaque and the one above it is not, or at y=0.
    int runs = 0;
    for (int y = 0; y < bars.height(); ++y)
        runs += qAlpha(bars.pixel(24, y)) > 128 && (y == 0 || qAlpha(bars.pixel(24, y - 1)) <= 128) ? 1 : 0;
    EXPECT_EQ(runs, 3);
    // The middle row is transparent at x=2, so the bars stop short of the left edge.
    EXPECT_EQ(qAlpha(bars.pixel(2, 24)), 0);
}

// One sheet of everything, for looking at.
TEST(Icons, Sheet)
{
    // There are no assertions here; the sheet is only for viewing, with tab icons 40px apart at
    // y=4, states at y=44, the menu icon at (300,40), the logo at y=80 and the banner scaled to
    // 100px high at y=150.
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
    // Ending the painter completes all drawing on the pixmap before it is saved.
    p.end();
    testing::saveShot(sheet, "icons");
}

} // namespace
} // namespace zelvan
