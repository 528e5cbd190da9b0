#pragma once
#include <QPixmap>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>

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

} // namespace zelvan::testing
