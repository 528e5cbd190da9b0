#include "ui/widgets/ClientApplication.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cstdlib>

// Window tests run on the offscreen platform in Turkish settings, whatever the machine's are.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    zelvan::ClientApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
