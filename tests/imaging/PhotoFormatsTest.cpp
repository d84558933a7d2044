#include "imaging/HeifDecoder.h"
#include "imaging/JpegDecoder.h"
#include "imaging/PictureBuffer.h"
#include "imaging/PngDecoder.h"
#include "imaging/WebpDecoder.h"
#include "tests/common/FuzzInputs.h"
#include "tests/imaging/ImageFixtures.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace imaging {
namespace {

using Decoder = std::function<QImage(std::string_view, const DecodeOptions&)>;

const struct Kind {
    const char* name;
    Decoder decode;
} Kinds[] = {
    {"png", [](std::string_view b, const DecodeOptions& o) { return DecodePng(b, o); }},
    {"webp", [](std::string_view b, const DecodeOptions& o) { return DecodeWebp(b, o); }},
    {"heif", [](std::string_view b, const DecodeOptions& o) { return DecodeHeif(b, o); }},
    {"jpeg", [](std::string_view b, const DecodeOptions& o) { return DecodeJpeg(b, o); }},
};

// Every seed of the fuzzers decodes; every input that once broke a decoder is refused cleanly.
TEST(PhotoFormats, FuzzInputsStayHarmless)
{
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        test::CheckFuzzInputs(std::string("fuzz/corpus/") + kind.name,
                              std::string("tests/imaging/fuzz-regressions/") + kind.name,
                              [&kind](const std::string& bytes) {
                                  try {
                                      return !kind.decode(bytes, {}).isNull();
                                  } catch (const platform::EImageError&) {
                                      return false;
                                  }
                              });
    }
}

// The budget is checked against the header before any pixel is decoded, in every decoder.
TEST(PhotoFormats, BudgetIsInclusiveInEveryDecoder)
{
    const QImage picture = imaging_test::QuarterMarkedPicture(64, 32);
    const std::string files[] = {imaging_test::PngBytes(picture), imaging_test::WebpBytes(picture, false),
                                 imaging_test::HeicBytes(picture), imaging_test::JpegBytes(picture)};
    for (size_t i = 0; i < std::size(Kinds); ++i) {
        SCOPED_TRACE(Kinds[i].name);
        if (files[i].empty())
            continue; // no HEVC encoder on this system
        EXPECT_EQ(Kinds[i].decode(files[i], {.maxPixels = 64 * 32}).size(), QSize(64, 32));
        EXPECT_THROW(Kinds[i].decode(files[i], {.maxPixels = 64 * 32 - 1}), platform::EImageTooLarge);
        // A picture kept smaller for a screen counts at its own size all the same.
        EXPECT_THROW(Kinds[i].decode(files[i], {.maxPixels = 64 * 32 - 1, .screen = {16, 16}}),
                     platform::EImageTooLarge);
    }
}

// Files cut short fail instead of showing a half-grey picture.
TEST(PhotoFormats, TruncatedFilesFail)
{
    const QImage picture = imaging_test::QuarterMarkedPicture(64, 32);
    const std::string files[] = {imaging_test::PngBytes(picture), imaging_test::WebpBytes(picture, false),
                                 imaging_test::HeicBytes(picture)};
    for (size_t i = 0; i < std::size(files); ++i) {
        SCOPED_TRACE(Kinds[i].name);
        if (files[i].empty())
            continue;
        for (size_t size : {size_t{0}, size_t{12}, files[i].size() / 2, files[i].size() * 3 / 4})
            EXPECT_THROW(Kinds[i].decode(files[i].substr(0, size), {}), platform::EImageError) << size;
    }
}

// A chunk before the image data that claims more than the file holds is refused before anything
// takes the claimed memory: this one would cost libpng 243 MB.
TEST(PhotoFormats, APngChunkLongerThanTheFileCostsNoMemory)
{
    std::string png = imaging_test::PngBytes(imaging_test::QuarterMarkedPicture(8, 8));
    const size_t afterHeader = 8 + 8 + 13 + 4;
    png.resize(afterHeader);
    png += std::string("\x74\x00\x07\x25tEXtabc", 11);
    const auto peakKb = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    const long before = peakKb();
    EXPECT_THROW(DecodePng(png, {}), platform::EImageError);
    EXPECT_LT(peakKb() - before, 64 * 1024);
}

TEST(PhotoFormats, PicturesLargerThanTheScreenAreKeptOnePixelLargerThanItsFit)
{
    const struct {
        QSize picture;
        QSize screen;
        QSize kept;
    } cases[] = {
        {{6000, 4000}, {1920, 1080}, {1622, 1081}}, // the height limits the fit
        {{4000, 1000}, {1920, 1080}, {1921, 480}},  // the width does
        {{1921, 10}, {1920, 1080}, {1921, 10}},     // one pixel over already
        {{1920, 1080}, {1920, 1080}, {1920, 1080}}, // drawn at its size: kept whole
        {{100, 50}, {1920, 1080}, {100, 50}},       {{6000, 4000}, {}, {6000, 4000}}, // no screen
        {{65500, 1}, {800, 600}, {801, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeptSize(c.picture, c.screen), c.kept) << c.picture.width() << "x" << c.picture.height();
}

// libjpeg reduces as far as the kept size allows (here by 4), averaging down does the rest, and
// the turn of the orientation tag counts when the kept size is worked out.
TEST(PhotoFormats, JpegForAScreenIsDecodedReduced)
{
    const std::string stored = imaging_test::JpegBytes(imaging_test::QuarterMarkedPicture(640, 480));
    const QImage kept = DecodeJpeg(stored, {.screen = {100, 100}});
    ASSERT_EQ(kept.size(), QSize(101, 76));
    EXPECT_GT(qRed(kept.pixel(20, 15)), 200);
    EXPECT_GT(qBlue(kept.pixel(80, 60)), 200);

    const QImage upright = DecodeJpeg(imaging_test::WithExifOrientation(stored, 6), {.screen = {100, 100}});
    ASSERT_EQ(upright.size(), QSize(76, 101));
    EXPECT_GT(qRed(upright.pixel(60, 20)), 200); // the red quarter is now top right
    EXPECT_GT(qBlue(upright.pixel(15, 80)), 200);
}

// libwebp averages a picture kept for a screen down while it decodes: within rounding of the
// whole picture averaged down when lossless; lossy pictures, whose colours it reduces before it
// turns them into RGB, stay as close. The right half fades from transparent to opaque, so a
// result not put over white would be far off.
TEST(PhotoFormats, WebpForAScreenIsDecodedReduced)
{
    QImage picture = imaging_test::PhotoLikePicture(640, 480).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 320; x < picture.width(); ++x)
            row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), (x - 320) * 255 / 319);
    }
    const QSize screen(200, 150);
    for (const bool lossless : {true, false}) {
        SCOPED_TRACE(lossless ? "lossless" : "lossy");
        const std::string webp = imaging_test::WebpBytes(picture, lossless);
        const QImage expected = ReducedTo(DecodeWebp(webp), KeptSize(picture.size(), screen));
        const QImage kept = DecodeWebp(webp, {.screen = screen});
        ASSERT_EQ(kept.size(), QSize(201, 151));
        ASSERT_EQ(kept.format(), QImage::Format_RGB32);
        const imaging_test::PictureDifference difference = imaging_test::ComparePictures(kept, expected);
        EXPECT_LT(difference.mean, 1.0);
        if (lossless) {
            EXPECT_LE(difference.largest, 2);
        }
    }
}

} // namespace
} // namespace imaging
