#include "imaging/JpegDecoder.h"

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

TEST(JpegDecoder, SizeLimitIsInclusive)
{
    const std::string widest = JpegBytes(TwoColourImage(platform::TBitmap::MaxDimension, 8), {.quality = 50});
    EXPECT_EQ(DecodeJpeg(widest).width(), platform::TBitmap::MaxDimension);
    const std::string tooWide =
        JpegBytes(TwoColourImage(platform::TBitmap::MaxDimension + 1, 8), {.quality = 50});
    EXPECT_THROW(DecodeJpeg(tooWide), platform::EImageError);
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
        {"above the limit", imaging_test::WithJpegSize(good, 64, platform::TBitmap::MaxDimension + 1)},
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

TEST(JpegDecoder, FileThatCannotBeOpenedFails)
{
    EXPECT_THROW(DecodeJpegFile("/nonexistent/photo.jpg"), platform::EImageError);
}

} // namespace
} // namespace imaging
