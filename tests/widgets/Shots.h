#pragma once
#include "tests/client/Shots.h"

#include <QColor>
#include <QImage>
#include <QRect>

namespace zelvan::testing {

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
