#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// Widgets, fonts and painters need an application object; tests never need a display.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
