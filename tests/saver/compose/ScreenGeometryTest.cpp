#include "saver/compose/ScreenGeometry.h"

#include <gtest/gtest.h>

using saver::FitRect;
using saver::TRect;

TEST(FitRect, FitsCentresAndRoundsHalvesToEven)
{
    struct Case {
        int aw, ah, iw, ih;
        TRect expected;
    } cases[] = {
        {800, 600, 300, 200, {0, 33, 800, 567}},  // wide image fills the width
        {800, 600, 200, 300, {200, 0, 600, 600}}, // tall image fills the height
        {800, 600, 400, 400, {100, 0, 700, 600}}, // square image: height decides
        {100, 100, 1000, 500, {0, 25, 100, 75}},  // reduced as well as enlarged
        {1920, 1000, 16, 9, {71, 0, 1849, 1000}}, // wide image limited by the height
        {5, 5, 2, 1, {0, 1, 5, 4}},               // 2.5 rounds to 2 (halves to even)
        {0, 600, 300, 200, {}},
        {800, 0, 300, 200, {}},
        {800, 600, 0, 200, {}},
        {800, 600, 300, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitRect(c.aw, c.ah, c.iw, c.ih), c.expected)
            << c.aw << "x" << c.ah << " " << c.iw << "x" << c.ih;
    }
}

TEST(CentreRect, NaturalSizeCentred)
{
    EXPECT_EQ(saver::CentreRect(800, 600, 300, 200), (TRect{250, 200, 550, 400}));
    EXPECT_EQ(saver::CentreRect(100, 100, 300, 200), (TRect{-100, -50, 200, 150}));
}

TEST(ScreenMargin, DependsOnDisplayWidth)
{
    EXPECT_EQ(saver::ScreenMargin(640), 20);
    EXPECT_EQ(saver::ScreenMargin(800), 20);
    EXPECT_EQ(saver::ScreenMargin(801), 15);
    EXPECT_EQ(saver::ScreenMargin(1000), 15);
    EXPECT_EQ(saver::ScreenMargin(1023), 15);
    EXPECT_EQ(saver::ScreenMargin(1024), 25);
}
