#include "imaging/PngDecoder.h"
#include "imaging/PictureBuffer.h"
#include "platform/FileBytes.h"
#include "platform/Thread.h"
#include "tests/common/TempDir.h"
#include "tests/imaging/ImageFixtures.h"
#include "tests/imaging/PngReference.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <png.h>
#include <thread>

namespace imaging {
namespace {

// Decodes through both sources, the bytes and a file holding them, which must agree.
class PngDecoderTest : public ::testing::Test {
protected:
    QImage Decode(const std::string& png, const DecodeOptions& options = {})
    {
        folder.write("picture.png", png);
        const QImage fromBytes = DecodePng(png, options);
        EXPECT_EQ(DecodePngFile((folder / "picture.png").string(), options), fromBytes);
        return fromBytes;
    }

    // Refused from bytes and from a file alike, with the given start of its message.
    void ExpectRefused(const std::string& png, const std::string& message)
    {
        folder.write("picture.png", png);
        for (int fromFile : {0, 1}) {
            try {
                if (fromFile)
                    DecodePngFile((folder / "picture.png").string());
                else
                    DecodePng(png);
                ADD_FAILURE() << "decoded " << (fromFile ? "from a file" : "from bytes");
            } catch (const platform::EImageError& error) {
                EXPECT_EQ(std::string(error.what()).substr(0, message.size()), message);
            }
        }
    }

    test::TempDir folder;
};

// Every colour type, depth and interlace comes out as libpng's own reader has it, and for a
// screen as that picture averaged down. An interlaced file comes out as the same picture stored
// plain: libpng's simplified reader garbles interlaced ones of 16 bits.
TEST_F(PngDecoderTest, EveryKindDecodesAsLibpngsReaderHasItAtFullAndReducedSize)
{
    using imaging_test::PngLayout;
    const struct {
        const char* name;
        PngLayout layout;
    } kinds[] = {
        {"palette", {.colourType = PNG_COLOR_TYPE_PALETTE}},
        {"palette of 4 bits, transparent entries",
         {.colourType = PNG_COLOR_TYPE_PALETTE, .depth = 4, .transparency = true}},
        {"grey", {.colourType = PNG_COLOR_TYPE_GRAY}},
        {"grey of 2 bits", {.colourType = PNG_COLOR_TYPE_GRAY, .depth = 2}},
        {"grey, one value transparent", {.colourType = PNG_COLOR_TYPE_GRAY, .transparency = true}},
        {"grey and alpha", {.colourType = PNG_COLOR_TYPE_GRAY_ALPHA}},
        {"RGB", {.colourType = PNG_COLOR_TYPE_RGB}},
        {"RGB, one colour transparent", {.colourType = PNG_COLOR_TYPE_RGB, .transparency = true}},
        {"RGBA", {.colourType = PNG_COLOR_TYPE_RGB_ALPHA}},
        {"grey of 16 bits", {.colourType = PNG_COLOR_TYPE_GRAY, .depth = 16}},
        {"RGBA of 16 bits", {.colourType = PNG_COLOR_TYPE_RGB_ALPHA, .depth = 16}},
        {"RGB of 16 bits marked sRGB", {.colourType = PNG_COLOR_TYPE_RGB, .depth = 16, .srgb = true}},
        {"RGBA of gamma 1.0", {.colourType = PNG_COLOR_TYPE_RGB_ALPHA, .gamma = 100000}},
        {"RGBA interlaced", {.colourType = PNG_COLOR_TYPE_RGB_ALPHA, .interlaced = true}},
        {"palette of 1 bit interlaced",
         {.colourType = PNG_COLOR_TYPE_PALETTE, .depth = 1, .interlaced = true}},
        {"grey and alpha of 16 bits interlaced",
         {.colourType = PNG_COLOR_TYPE_GRAY_ALPHA, .depth = 16, .interlaced = true}},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string png = imaging_test::PatternPng(61, 37, kind.layout);
        PngLayout plain = kind.layout;
        plain.interlaced = false;
        const QImage expected = imaging_test::LibpngReference(imaging_test::PatternPng(61, 37, plain));
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(Decode(png), expected);
        const QSize screen(20, 10);
        EXPECT_EQ(Decode(png, {.screen = screen}), ReducedTo(expected, KeptSize(expected.size(), screen)));
    }
}

// Damage that libpng's reader passes over is passed over alike; the rest is refused.
TEST_F(PngDecoderTest, DamagedFilesAreRefusedOrPassedOverAsLibpngsReaderDoes)
{
    const std::string good = imaging_test::PatternPng(40, 30, {.colourType = PNG_COLOR_TYPE_RGB_ALPHA});
    const size_t afterHeader = 8 + 8 + 13 + 4;
    const size_t data = good.find("IDAT") - 4;
    const size_t end = good.size() - 12;
    const auto flipped = [&good](size_t at) {
        std::string damaged = good;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x55);
        return damaged;
    };
    const auto withChunk = [&good, afterHeader](const std::string& chunk) {
        return good.substr(0, afterHeader) + chunk + good.substr(afterHeader);
    };
    std::string badText = imaging_test::PngChunk("tEXt", std::string("Title\0picture", 13));
    badText.back() = static_cast<char>(badText.back() ^ 1);
    const struct {
        const char* name;
        std::string png;
        bool decodes;
    } cases[] = {
        {"cut in the header", good.substr(0, 20), false},
        {"cut in the image data", good.substr(0, (data + end) / 2), false},
        {"without its end chunk", good.substr(0, end), true},
        {"with bytes after the end", good + "trailing", true},
        {"bad checksum of the header", flipped(afterHeader - 1), false},
        {"bad checksum of the image data", flipped(end - 1), false},
        {"bad checksum of an ancillary chunk", withChunk(badText), true},
        {"an unknown critical chunk", withChunk(imaging_test::PngChunk("CRIT", "x")), false},
        {"a palette in an RGBA picture", withChunk(imaging_test::PngChunk("PLTE", std::string(3, 'x'))),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage expected = imaging_test::LibpngReference(c.png);
        ASSERT_EQ(!expected.isNull(), c.decodes);
        if (c.decodes)
            EXPECT_EQ(Decode(c.png), expected);
        else
            ExpectRefused(c.png, "Invalid PNG: ");
    }
}

// A chunk before the image data claiming more than the file holds is refused before libpng
// reserves the claim, whether the bytes come from memory or from a file.
TEST_F(PngDecoderTest, AChunkLongerThanTheFileIsRefused)
{
    const std::string good = imaging_test::PatternPng(8, 8, {});
    std::string png = good.substr(0, 8 + 8 + 13 + 4) + imaging_test::PngChunk("tEXt", "abc");
    png[png.size() - 15] = '\x74'; // the length's top byte: 1.9 GB
    ExpectRefused(png, "Invalid PNG: a chunk is longer than the file");
    ExpectRefused(png + good.substr(png.size()), "Invalid PNG: a chunk is longer than the file");
}

// Damaged copies of the fuzzers' seeds, one byte changed at a time, fare as with libpng's reader.
TEST_F(PngDecoderTest, DamagedSeedsFareAsWithLibpngsReader)
{
    const std::filesystem::path seeds = std::filesystem::path(MIROVANE_SOURCE_DIR) / "fuzz/corpus/png";
    for (const std::string& name : test::FilesIn(seeds)) {
        const std::string seed = platform::ReadFileBytes((seeds / name).string()).value();
        for (size_t at = 8; at < seed.size(); ++at) {
            for (char change : {'\x01', '\x80'}) {
                std::string png = seed;
                png[at] = static_cast<char>(png[at] ^ change);
                const QImage expected = imaging_test::LibpngReference(png);
                try {
                    EXPECT_EQ(DecodePng(png), expected) << name << " at " << at;
                } catch (const platform::EImageError& error) {
                    EXPECT_TRUE(expected.isNull()) << name << " at " << at << ": " << error.what();
                }
            }
        }
    }
}

// A stop while a large picture decodes ends the decoding instead of finishing it.
TEST_F(PngDecoderTest, AStopEndsTheDecoding)
{
    const std::string png = imaging_test::PatternPng(1500, 1500, {});
    for (const QSize screen : {QSize(), QSize(100, 100)}) {
        std::atomic<bool> stop{false};
        platform::TStopScope scope(stop);
        std::thread stopper([&stop] { stop = true; });
        EXPECT_THROW(DecodePng(png, {.screen = screen}), platform::EImageError);
        stopper.join();
    }
}

} // namespace
} // namespace imaging
