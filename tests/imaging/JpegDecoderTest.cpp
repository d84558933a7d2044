#include "imaging/JpegDecoder.h"

#include "imaging/PictureBuffer.h"

#include "tests/common/TempDir.h"
#include "tests/imaging/ImageFixtures.h"

#include <gtest/gtest.h>

namespace imaging {
namespace {

using imaging_test::JpegBytes;

// Red left half, blue right half.
QImage TwoColourImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

// JPEG is lossy; colours of flat areas come back within a few steps.
void ExpectNear(QRgb actual, QRgb expected)
{
    EXPECT_NEAR(qRed(actual), qRed(expected), 8);
    EXPECT_NEAR(qGreen(actual), qGreen(expected), 8);
    EXPECT_NEAR(qBlue(actual), qBlue(expected), 8);
}

TEST(JpegDecoder, DecodesColourGreyAndAdobeCmykAtFullSize)
{
    const QImage colour = DecodeJpeg(JpegBytes(TwoColourImage(32, 16)));
    ASSERT_EQ(colour.size(), QSize(32, 16));
    ExpectNear(colour.pixel(2, 8), qRgb(255, 0, 0));
    ExpectNear(colour.pixel(29, 8), qRgb(0, 0, 255));

    QImage grey(24, 8, QImage::Format_RGB32);
    grey.fill(qRgb(100, 100, 100));
    const QImage decodedGrey = DecodeJpeg(JpegBytes(grey, {.grey = true}));
    ASSERT_EQ(decodedGrey.size(), QSize(24, 8));
    ExpectNear(decodedGrey.pixel(5, 5), qRgb(100, 100, 100));

    // Full magenta and yellow ink make red; half black ink halves it.
    const QImage cmyk = DecodeJpeg(imaging_test::CmykJpegBytes(16, 16, 0, 255, 255, 128));
    ASSERT_EQ(cmyk.size(), QSize(16, 16));
    ExpectNear(cmyk.pixel(8, 8), qRgb(127, 0, 0));
}

// The budget bounds the area, so a panorama of any width loads; the claim of the header is
// refused before decoding, as too large rather than as malformed.
TEST(JpegDecoder, PixelBudgetBoundsTheAreaInclusively)
{
    const std::string panorama = JpegBytes(TwoColourImage(16385, 8), {.quality = 50});
    EXPECT_EQ(DecodeJpeg(panorama).size(), QSize(16385, 8));

    const std::string small = JpegBytes(TwoColourImage(32, 16));
    EXPECT_EQ(DecodeJpeg(small, {.maxPixels = 32 * 16}).size(), QSize(32, 16));
    EXPECT_THROW(DecodeJpeg(small, {.maxPixels = 32 * 16 - 1}), platform::EImageTooLarge);
    EXPECT_THROW(DecodeJpeg(imaging_test::WithJpegSize(small, 65500, 65500)), platform::EImageTooLarge);
}

// A phone stores the sensor's rows and a tag; the picture comes out as the tag turns it.
TEST(JpegDecoder, ExifOrientationTurnsThePictureUprightUnlessSwitchedOff)
{
    const std::string stored = JpegBytes(imaging_test::QuarterMarkedPicture(32, 16));
    // Where the red quarter's centre (8, 4) of the 32 x 16 picture lands.
    const struct {
        int orientation;
        QSize size;
        QPoint red;
    } cases[] = {
        {1, {32, 16}, {8, 4}}, {2, {32, 16}, {23, 4}}, {3, {32, 16}, {23, 11}}, {4, {32, 16}, {8, 11}},
        {5, {16, 32}, {4, 8}}, {6, {16, 32}, {11, 8}}, {7, {16, 32}, {11, 23}}, {8, {16, 32}, {4, 23}},
        {0, {32, 16}, {8, 4}}, {9, {32, 16}, {8, 4}}, // values outside the tag's range mean "as stored"
    };
    for (const auto& c : cases) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "orientation " << c.orientation << (bigEndian ? " MM" : " II"));
            const std::string phone = imaging_test::WithExifOrientation(stored, c.orientation, bigEndian);
            const QImage upright = DecodeJpeg(phone);
            ASSERT_EQ(upright.size(), c.size) << c.orientation;
            ExpectNear(upright.pixel(c.red), qRgb(255, 0, 0));
            // The opposite corner stays blue, which tells a turn from a mirroring.
            const QPoint opposite(c.size.width() - 1 - c.red.x(), c.size.height() - 1 - c.red.y());
            ExpectNear(upright.pixel(opposite), qRgb(0, 0, 255));
        }
    }
    const QImage asStored =
        DecodeJpeg(imaging_test::WithExifOrientation(stored, 6), {.honourOrientation = false});
    ASSERT_EQ(asStored.size(), QSize(32, 16));
    ExpectNear(asStored.pixel(8, 4), qRgb(255, 0, 0));
}

TEST(JpegDecoder, MalformedInputFailsCleanly)
{
    const std::string good = JpegBytes(TwoColourImage(64, 64));
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a JPEG", "GIF89a plainly not a JPEG at all"},
        {"header only", good.substr(0, good.find("\xFF\xDA"))},
        {"truncated inside the scan", good.substr(0, good.size() / 2)},
        {"65535 x 65535", imaging_test::WithJpegSize(good, 65535, 65535)},
        {"zero height", imaging_test::WithJpegSize(good, 64, 0)},
    };
    for (const auto& c : cases)
        EXPECT_THROW(DecodeJpeg(c.bytes), platform::EImageError) << c.what;
}

// Each scan of a progressive file passes over the whole image, so a forged file of thousands of
// scans would take minutes; real files have about ten.
TEST(JpegDecoder, ProgressiveFileWithEndlessScansIsRefused)
{
    const std::string progressive = JpegBytes(TwoColourImage(64, 64), {.progressive = true});
    const size_t lastScan = progressive.rfind("\xFF\xDA");
    const size_t end = progressive.rfind("\xFF\xD9");
    ASSERT_NE(lastScan, std::string::npos);
    ASSERT_EQ(DecodeJpeg(progressive).size(), QSize(64, 64));
    std::string endless = progressive.substr(0, end);
    for (int i = 0; i < 600; ++i)
        endless += progressive.substr(lastScan, end - lastScan);
    endless += "\xFF\xD9";
    EXPECT_THROW(DecodeJpeg(endless), platform::EImageError);
}

// The file is read in blocks: segments that are passed over reach across them, and a file that
// ends early fails as its bytes do.
TEST(JpegDecoder, FileDecodesAsItsBytesDo)
{
    const std::string picture = JpegBytes(imaging_test::PhotoLikePicture(600, 400));
    std::string padded = picture.substr(0, 2);
    for (int segment = 0; segment < 3; ++segment)
        padded += std::string("\xFF\xE2\xFF\xFF", 4) + std::string(0xFFFD, static_cast<char>(segment));
    padded += picture.substr(2);
    test::TempDir folder;
    folder.write("padded.jpg", padded);
    folder.write("truncated.jpg", picture.substr(0, picture.size() / 2));

    EXPECT_EQ(DecodeJpegFile((folder / "padded.jpg").string()), DecodeJpeg(picture));
    EXPECT_THROW(DecodeJpegFile((folder / "truncated.jpg").string()), platform::EImageError);
    EXPECT_THROW(DecodeJpegFile("/nonexistent/photo.jpg"), platform::EImageError);
}

// A picture kept for a screen is decoded reduced and averaged down, then turned: it looks like
// the whole picture, turned and smoothly scaled, for every orientation and for CMYK.
TEST(JpegDecoder, PictureKeptForAScreenLooksLikeTheWholeOneScaled)
{
    const std::string stored = JpegBytes(imaging_test::PhotoLikePicture(960, 640), {.quality = 90});
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(testing::Message() << "orientation " << orientation);
        const std::string phone = imaging_test::WithExifOrientation(stored, orientation);
        const QImage kept = DecodeJpeg(phone, {.screen = {320, 240}});
        ASSERT_EQ(kept.size(), orientation >= 5 ? QSize(161, 241) : QSize(321, 214));
        const QImage whole =
            DecodeJpeg(phone).scaled(kept.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(imaging_test::ComparePictures(kept, whole).mean, 1.5);
    }

    const QImage cmyk =
        DecodeJpeg(imaging_test::CmykJpegBytes(64, 64, 0, 255, 255, 128), {.screen = {16, 16}});
    ASSERT_EQ(cmyk.size(), QSize(17, 17));
    ExpectNear(cmyk.pixel(8, 8), qRgb(127, 0, 0));
}

// A colour picture kept smaller is reduced as its luma and chroma planes, whatever their sampling
// and wherever the picture's edges cut its blocks: it matches the picture decoded to RGB at the
// same DCT scale and averaged down, along every row and column, so no plane, edge or row of
// blocks slips.
TEST(JpegDecoder, KeptColourPictureMatchesItsRgbRowsReducedForEverySampling)
{
    const struct {
        QSize picture, screen;
        int denominator; // of the DCT scale
        bool progressive;
    } sizes[] = {
        {{961, 643}, {320, 240}, 2, false}, {{1203, 199}, {100, 100}, 8, false},
        {{333, 517}, {300, 500}, 1, false}, {{1203, 9}, {100, 100}, 8, false}, // into a single row
        {{517, 333}, {200, 200}, 2, true},
    };
    // 4:4:4, 4:2:2, 4:2:0, and 4:4:0 and two rarer ones, which are decoded to RGB rows.
    const QSize samplings[] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}, {4, 1}, {3, 2}};
    for (const auto& size : sizes) {
        const QImage picture = imaging_test::PhotoLikePicture(size.picture.width(), size.picture.height());
        for (const QSize sampling : samplings) {
            SCOPED_TRACE(testing::Message() << size.picture.width() << "x" << size.picture.height()
                                            << " sampled " << sampling.width() << "x" << sampling.height());
            const std::string jpeg = JpegBytes(
                picture, {.quality = 90, .progressive = size.progressive, .lumaSampling = sampling});
            const QImage kept = DecodeJpeg(jpeg, {.screen = size.screen});
            ASSERT_EQ(kept.size(), KeptSize(size.picture, size.screen));
            const QImage reference =
                ReducedTo(imaging_test::JpegDecodedAtScale(jpeg, size.denominator), kept.size());
            const imaging_test::PictureDifference difference = imaging_test::ComparePictures(kept, reference);
            EXPECT_LT(difference.mean, 1);
            EXPECT_LT(difference.worstRow, 2);
            EXPECT_LT(difference.worstColumn, 3);
        }
    }
}

} // namespace
} // namespace imaging
