#include "imaging/HeifDecoder.h"
#include "imaging/JpegDecoder.h"
#include "imaging/PngDecoder.h"
#include "imaging/WebpDecoder.h"
#include "tests/common/FuzzInputs.h"
#include "tests/imaging/ImageFixtures.h"

#include <functional>
#include <gtest/gtest.h>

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

} // namespace
} // namespace imaging
