#pragma once
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

namespace zelvan::testing {

// Saves a picture as NAME.png when ZELVAN_SHOTS_DIR names a folder: the pictures are for looking at,
// and a test run never writes into the source tree.
inline void saveShot(const QPixmap& picture, const char* name)
{
    EXPECT_FALSE(picture.isNull()) << name;
    if (const char* dir = std::getenv("ZELVAN_SHOTS_DIR")) {
        EXPECT_TRUE(picture.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromUtf8(name)
                                 + QStringLiteral(".png")))
            << name;
    }
}

// Pixels of `image` inside `area` that are opaque and within `tolerance` of `colour` in every channel.
inline int pixelsNear(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 8)
{
    const QRect inside = area & image.rect();
    int found = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() == 255 && std::abs(c.red() - colour.red()) <= tolerance
                && std::abs(c.green() - colour.green()) <= tolerance && std::abs(c.blue() - colour.blue()) <= tolerance)
                ++found;
        }
    return found;
}

// The colour most of the opaque pixels of `image` have; invalid when none is opaque.
inline QColor commonestColour(const QImage& image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                ++counts[image.pixel(x, y)];
    QRgb commonest = 0;
    int most = 0;
    for (const auto& [rgb, count] : counts)
        if (count > most) {
            commonest = rgb;
            most = count;
        }
    return most == 0 ? QColor() : QColor::fromRgb(commonest);
}

// How many different colours the pixels of `image` inside `area` have.
inline int colourCount(const QImage& image, const QRect& area)
{
    const QRect inside = area & image.rect();
    std::set<QRgb> colours;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

// Where `part` lies in the picture of `window`.
inline QRect areaIn(const QWidget& window, const QWidget& part)
{
    return {part.mapTo(&window, QPoint(0, 0)), part.size()};
}

// What the picture of `window` shows of `part`: the part is shown, whole (neither the window nor a
// parent cuts it), and painted in more than one colour.
inline void expectShownWhole(const QWidget& window, const QImage& picture, const QWidget& part)
{
    const QString name = part.objectName().isEmpty() ? QString::fromLatin1(part.metaObject()->className())
                                                     : part.objectName();
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(part.isVisibleTo(&window));
    EXPECT_FALSE(part.rect().isEmpty());
    for (const QWidget* parent = part.parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
        const QRect inParent(part.mapTo(parent, QPoint(0, 0)), part.size());
        if (!parent->rect().contains(inParent)) {
            ADD_FAILURE() << "cut: at " << inParent.x() << "," << inParent.y() << " size " << inParent.width() << "x"
                          << inParent.height() << " in " << parent->metaObject()->className() << " "
                          << parent->objectName().toStdString() << " of " << parent->width() << "x" << parent->height();
            break;
        }
        if (parent == &window)
            break;
    }
    EXPECT_GT(colourCount(picture, areaIn(window, part)), 1) << "nothing painted";
}

} // namespace zelvan::testing
