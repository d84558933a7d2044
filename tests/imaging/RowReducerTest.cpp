#include "imaging/RowReducer.h"
#include "imaging/PictureBuffer.h"
#include "tests/imaging/ImageFixtures.h"

#include <gtest/gtest.h>

namespace imaging {
namespace {

QImage Filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage Reduced(const QImage& image, QSize size)
{
    TRowReducer reducer(image.size(), size, image.format());
    for (int y = 0; y < image.height(); ++y)
        reducer.AddRow(image.constScanLine(y));
    return reducer.Result();
}

// The weights of each destination pixel add up to exactly one, whatever the ratio, so a plain
// area keeps its colour to the last step, also where one axis keeps its size or grows; in RGB and
// in a single channel, which sums its weights in other ways.
TEST(RowReducer, PlainAreaKeepsItsColourExactly)
{
    const struct {
        QSize from, to;
    } cases[] = {
        {{7, 5}, {3, 2}}, {{3000, 3}, {1622, 2}}, {{1000, 997}, {999, 1}},
        {{5, 9}, {5, 4}}, {{4, 4}, {7, 2}},       {{65535, 2}, {801, 1}},
    };
    for (const auto format : {QImage::Format_RGB32, QImage::Format_Grayscale8}) {
        for (const QRgb colour : {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(1, 128, 254)}) {
            for (const auto& c : cases) {
                const QImage plain = Filled(c.from, colour).convertToFormat(format);
                const QImage reduced = Reduced(plain, c.to);
                ASSERT_EQ(reduced.size(), c.to);
                for (int y = 0; y < reduced.height(); ++y)
                    for (int x = 0; x < reduced.width(); ++x)
                        ASSERT_EQ(reduced.pixel(x, y), plain.pixel(0, 0))
                            << format << " " << c.from.width() << "x" << c.from.height() << " at " << x << ","
                            << y;
            }
        }
    }
}

// Every pixel is the average of the area it covers, partly covered pixels counting by the part:
// 3 pixels into 2 gives (a + b / 2) / 1.5 and (b / 2 + c) / 1.5, across a row and down a column.
TEST(RowReducer, PartlyCoveredPixelsCountByTheirPart)
{
    QImage row(3, 1, QImage::Format_RGB32);
    row.setPixel(0, 0, qRgb(0, 30, 255));
    row.setPixel(1, 0, qRgb(90, 60, 255));
    row.setPixel(2, 0, qRgb(180, 240, 0));
    const QImage across = ReducedTo(row, {2, 1});
    EXPECT_EQ(across.pixel(0, 0), qRgb(30, 40, 255));
    EXPECT_EQ(across.pixel(1, 0), qRgb(150, 180, 85));

    const QImage column = row.transformed(QTransform().rotate(90));
    const QImage down = ReducedTo(column, {1, 2});
    EXPECT_EQ(down.pixel(0, 0), qRgb(30, 40, 255));
    EXPECT_EQ(down.pixel(0, 1), qRgb(150, 180, 85));

    // The red channel alone, as a plane.
    QImage reds(3, 1, QImage::Format_Grayscale8);
    for (int x = 0; x < 3; ++x)
        reds.scanLine(0)[x] = static_cast<uchar>(qRed(row.pixel(x, 0)));
    const QImage acrossPlane = Reduced(reds, {2, 1});
    EXPECT_EQ(acrossPlane.constScanLine(0)[0], 30);
    EXPECT_EQ(acrossPlane.constScanLine(0)[1], 150);
    const QImage downPlane = Reduced(reds.transformed(QTransform().rotate(90)), {1, 2});
    EXPECT_EQ(downPlane.constScanLine(0)[0], 30);
    EXPECT_EQ(downPlane.constScanLine(1)[0], 150);
}

// A picture reduced with Qt's smooth scaling and with ours look the same: both average areas,
// no channel more than two steps apart.
TEST(RowReducer, MatchesQtsSmoothScalingWithinTwoSteps)
{
    const QImage picture = imaging_test::PhotoLikePicture(900, 600);
    const QSize size(487, 325);
    const QImage ours = ReducedTo(picture, size);
    const QImage qt = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const imaging_test::PictureDifference difference = imaging_test::ComparePictures(ours, qt);
    EXPECT_LT(difference.mean, 1.0);
    EXPECT_LE(difference.largest, 2);
}

} // namespace
} // namespace imaging
