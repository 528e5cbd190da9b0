#pragma once
#include <QPixmap>
#include <QString>

#include <cstdlib>

namespace zelvan::testing {

// Saves a picture when ZELVAN_SHOTS_DIR names a folder; the pictures are for looking at.
inline void saveShot(const QPixmap& picture, const char* name)
{
    if (const char* dir = std::getenv("ZELVAN_SHOTS_DIR"))
        picture.save(QString::fromUtf8(dir) + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".png"));
}

// Pixels of `image` inside `area` that are plainly red.
inline int redPixels(const QImage& image, const QRect& area)
{
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 80 && c.blue() < 80)
                ++found;
        }
    return found;
}

} // namespace zelvan::testing
