/*
 * Tests the GIF decoder on files from the GIF builder and from giflib. It covers accepted and
 * refused inputs with their exact error text, pixel agreement with giflib's decoding, interlacing
 * and local tables. It also checks that only the first image is read, the BMP the decoder writes,
 * palette order, errors that leave the target bitmap untouched, file and resource loading, and the
 * fuzz corpus. Most tests encode SamplePixels with Layout and expect TableColor of each index
 * back.
 */
#include "imaging/Gif.h"

#include "platform/Bitmap.h"
#include "platform/MessageBox.h"
#include "tests/common/FuzzInputs.h"
#include "tests/common/TempDir.h"
#include "tests/imaging/GifBuilder.h"
#include "tests/imaging/GiflibReference.h"

#include <QFile>
#include <QString>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using imaging::EGifException;
using imaging::TGif;
using namespace imaging_test;

namespace {

// Colours of a decoded bitmap, 0xRRGGBB, row by row.
std::vector<uint32_t> Colors(const platform::TBitmap& bitmap)
{
    std::vector<uint32_t> out;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            out.push_back(bitmap.Image().pixel(x, y) & 0xFFFFFF);
    return out;
}

std::vector<uint32_t> ExpectedColors(const std::vector<uint8_t>& pixels, int bits)
{
    std::vector<uint32_t> out;
    for (uint8_t index : pixels)
        out.push_back(TableColor(bits, index));
    return out;
}

// The error text of decoding `gif`, or "" when it decodes.
std::string DecodeError(const std::string& gif)
{
    try {
        platform::TBitmap bitmap;
        // Any exception other than EGifException escapes DecodeError and fails the test.
        TGif().LoadFromBytes(gif, bitmap);
        return "";
    } catch (const EGifException& error) {
        return error.what();
    }
}

GifLayout Layout(int width, int height, int bits = 2)
{
    GifLayout layout;
    layout.width = width;
    layout.height = height;
    layout.globalTableBits = bits;
    // The minimum code size is kept at least 2, since the table below expects 1 to be refused, so
    // 1-bit tables still encode.
    layout.minCodeSize = std::max(bits, 2);
    return layout;
}

std::string Truncated(std::string gif, size_t keep)
{
    return gif.substr(0, keep);
}

} // namespace

TEST(Gif, DecodesOrFailsWithTheTableText)
{
    const auto pixels = SamplePixels(7, 5, 2, 1);
    GifLayout v87 = Layout(7, 5);
    v87.version = "87a";
    GifLayout graphicControl = Layout(7, 5);
    // Extension blocks sit between the global table and the image; the table expects each kind
    // placed there to give "Bad data".
    graphicControl.beforeImage = std::string("\x21\xF9\x04\x00\x00\x00\x00\x00", 8);
    GifLayout comment = Layout(7, 5);
    comment.beforeImage = std::string("\x21\xFE\x02hi\x00", 6);
    GifLayout application = Layout(7, 5);
    application.beforeImage = std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    GifLayout localOnly = Layout(7, 5, 0);
    localOnly.localTableBits = 2;
    GifLayout codeSize9 = Layout(2, 1);
    codeSize9.minCodeSize = 9;

    // The 7 × 5 file with a 2-bit global table has 13 header bytes, 12 table bytes and a 10-byte
    // descriptor, so the code size byte is at offset 35. The truncations below cut before it,
    // inside the header (10) and inside the table (20). Its last two bytes are the closing zero
    // block and the trailer.
    const std::string good = EncodeGif(Layout(7, 5), pixels);
    // A few codes, then the zero-length block where the next code should be.
    const std::string noData = GifWithCodes(Layout(2, 1), {{4, 3}, {1, 3}, {1, 3}, {1, 3}});

    struct Case {
        const char* name;
        std::string gif;
        const char* error;
    };
    // An empty error text means the decode must succeed. In Layout(2, 1) the minimum size is 2, so
    // clear is 4, end 5 and the first free code 6, which makes 7 after one literal a code past the
    // table. With size 9 the clear is 512 and end 513, so 300 is a literal above 255. The
    // full-table pair encodes 200 × 200 six-bit pixels, once without the clear and once with it.
    const Case cases[] = {
        {"GIF87a", EncodeGif(v87, pixels), ""},
        {"GIF89a", good, ""},
        {"graphic control extension first", EncodeGif(graphicControl, pixels), "Bad data"},
        {"comment extension first", EncodeGif(comment, pixels), "Bad data"},
        {"application extension first", EncodeGif(application, pixels), "Bad data"},
        {"local table without global table", EncodeGif(localOnly, pixels), "Missing color table"},
        {"not a GIF", "PNG89a" + good.substr(6), "Not a GIF file"},
        {"empty input", "", "Not a GIF file"},
        {"minimum code size 1",
         [&] {
             GifLayout l = Layout(7, 5);
             l.minCodeSize = 1;
             return EncodeGif(l, pixels);
         }(),
         "Bad code size"},
        {"minimum code size 10",
         [&] {
             GifLayout l = Layout(7, 5);
             l.minCodeSize = 10;
             // An empty code list; only the header, the descriptor and the code size 10 matter.
             return GifWithCodes(l, {});
         }(),
         "Bad code size"},
        {"end code right after clear", GifWithCodes(Layout(2, 1), {{4, 3}, {5, 3}}), "Bad code"},
        {"code above the next free code", GifWithCodes(Layout(2, 1), {{4, 3}, {1, 3}, {7, 3}, {5, 3}}),
         "Bad code"},
        {"literal above 255", GifWithCodes(codeSize9, {{512, 10}, {300, 10}, {300, 10}, {513, 10}}),
         "Bad code"},
        {"zero-length block while codes are expected", noData, "No data"},
        {"full table without clear code", EncodeGif(Layout(200, 200, 6), SamplePixels(200, 200, 6, 2), false),
         "Bad bit size"},
        {"full table then cleared", EncodeGif(Layout(200, 200, 6), SamplePixels(200, 200, 6, 2)), ""},
        {"width 0", EncodeGif(Layout(0, 5), {}), "Bad bitmap"},
        {"height 0", EncodeGif(Layout(7, 0), {}), "Bad bitmap"},
        {"2049 wide", EncodeGif(Layout(2049, 2), SamplePixels(2049, 2, 2, 3)), ""},
        {"2050 wide", EncodeGif(Layout(2050, 2), SamplePixels(2050, 2, 2, 3)), "Bad bitmap"},
        {"end code before the last row", EncodeGif(Layout(7, 5), SamplePixels(7, 4, 2, 4)), "Bad bitmap"},
        {"cut in the header", Truncated(good, 10), "Unexpected EOF"},
        {"cut in the colour table", Truncated(good, 20), "Unexpected EOF"},
        {"cut before the code size", Truncated(good, 35), "Unexpected EOF"},
        {"cut in the image data", Truncated(good, good.size() - 4), "Unexpected EOF"},
        {"cut after the end code", Truncated(good, good.size() - 2), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeError(c.gif), c.error) << c.name;
}

TEST(Gif, PixelsMatchTheReferenceDecoder)
{
    struct Case {
        int width, height, bits;
        bool interlaced;
    };
    const Case cases[] = {{1, 1, 1, false}, {5, 2, 4, false},  {64, 64, 8, false}, {300, 200, 8, false},
                          {17, 9, 3, true}, {40, 41, 8, true}, {3, 1, 2, true},    {2049, 3, 5, false}};
    // Pre-increment gives each case its own seed, from 11 on.
    uint32_t seed = 10;
    for (const Case& c : cases) {
        const auto pixels = SamplePixels(c.width, c.height, c.bits, ++seed);
        GifLayout layout = Layout(c.width, c.height, c.bits);
        layout.interlaced = c.interlaced;
        // Each case is decoded from the builder's encoding and from giflib's own. Both must first
        // decode in giflib to the sampled indices.
        for (const std::string& gif :
             {EncodeGif(layout, pixels), GiflibEncode(c.width, c.height, c.bits, pixels, c.interlaced)}) {
            const auto reference = GiflibDecode(gif);
            ASSERT_TRUE(reference) << c.width << "x" << c.height;
            ASSERT_EQ(reference->indices, pixels);
            platform::TBitmap bitmap;
            TGif().LoadFromBytes(gif, bitmap);
            ASSERT_EQ(bitmap.Width(), c.width);
            ASSERT_EQ(bitmap.Height(), c.height);
            std::vector<uint32_t> expected;
            for (uint8_t index : reference->indices)
                expected.push_back(reference->colors[index]);
            EXPECT_EQ(Colors(bitmap), expected)
                << c.width << "x" << c.height << (c.interlaced ? " interlaced" : "");
        }
    }
}

TEST(Gif, BuiltInPicturesMatchTheReferenceDecoder)
{
    const std::filesystem::path folder = MIROVANE_SOURCE_DIR "/resources/gif";
    if (!std::filesystem::exists(folder))
        GTEST_SKIP() << "no built-in pictures yet";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string gif((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto reference = GiflibDecode(gif);
        ASSERT_TRUE(reference) << entry.path();
        platform::TBitmap bitmap;
        ASSERT_NO_THROW(TGif().LoadFromBytes(gif, bitmap)) << entry.path();
        std::vector<uint32_t> expected;
        for (uint8_t index : reference->indices)
            expected.push_back(index < reference->colors.size() ? reference->colors[index] : 0);
        EXPECT_EQ(Colors(bitmap), expected) << entry.path();
    }
}

TEST(Gif, InterlacedRowsComeOutInOrderForEveryHeight)
{
    // Small heights leave passes empty; every row must still land in its place.
    for (int height = 1; height <= 17; ++height) {
        const auto pixels = SamplePixels(3, height, 4, 100 + height);
        GifLayout layout = Layout(3, height, 4);
        layout.interlaced = true;
        platform::TBitmap bitmap;
        TGif().LoadFromBytes(EncodeGif(layout, pixels), bitmap);
        EXPECT_EQ(Colors(bitmap), ExpectedColors(pixels, 4)) << "height " << height;
    }
}

TEST(Gif, OnlyTheFirstImageIsRead)
{
    const auto first = SamplePixels(6, 4, 2, 7);
    const std::string second = EncodeGif(Layout(6, 4), SamplePixels(6, 4, 2, 8));
    GifLayout layout = Layout(6, 4);
    // A second image descriptor and its data, then bytes no decoder could read.
    const size_t descriptor = 13 + 12;
    layout.afterImage = second.substr(descriptor, second.size() - descriptor - 1) + "\xFF\xFF garbage";
    platform::TBitmap bitmap;
    TGif().LoadFromBytes(EncodeGif(layout, first), bitmap);
    EXPECT_EQ(Colors(bitmap), ExpectedColors(first, 2));
}

TEST(Gif, LocalTableReplacesTheGlobalOne)
{
    GifLayout layout = Layout(4, 2, 2);
    // The 3-bit local table and code size replace the 2-bit global table, and the palette takes
    // the local table's 8 entries.
    layout.localTableBits = 3;
    layout.minCodeSize = 3;
    const auto pixels = SamplePixels(4, 2, 3, 9);
    platform::TBitmap bitmap;
    TGif().LoadFromBytes(EncodeGif(layout, pixels), bitmap);
    EXPECT_EQ(Colors(bitmap), ExpectedColors(pixels, 3));
    EXPECT_EQ(bitmap.Palette().size(), 8u);
}

TEST(Gif, WritesTheBitmapByteForByte)
{
    struct Case {
        int width;
        size_t pad;
    };
    for (const Case c : {Case{4, 0}, Case{5, 3}}) {
        const auto pixels = SamplePixels(c.width, 2, 4, 5);
        const std::string bmp = TGif().DecodeToBmp(EncodeGif(Layout(c.width, 2, 4), pixels));

        std::string expected = "BM";
        auto put = [&expected](uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i)
                expected += static_cast<char>((value >> (8 * i)) & 0xFF);
        };
        // A 14-byte file header, a 40-byte info header and 16 four-byte palette entries put the
        // pixels at 118. Rows hold one byte per pixel, padded to four bytes, so width 5 needs 3
        // pad bytes. For width 4 the size is 118 + 8 = 126 plus a tail of 2, a 128-byte file; for
        // width 5 it is 134 plus 2, or 136.
        const size_t offset = 14 + 40 + 4 * 16;
        const size_t size = offset + (c.width + c.pad) * 2;
        const size_t tail = (4 - size % 4) % 4;
        put(static_cast<uint32_t>(size + tail), 4);
        put(0, 4);
        put(offset, 4);
        // Info header size, width and height 2, then one plane at 8 bits per pixel.
        for (uint32_t value : {40u, uint32_t(c.width), 2u})
            put(value, 4);
        put(1, 2);
        put(8, 2);
        // No compression, no image size, the fixed resolution in both directions, 16 colours used
        // and none marked important.
        for (uint32_t value : {0u, 0u, 143u, 143u, 16u, 0u})
            put(value, 4);
        for (int i = 0; i < 16; ++i)
            put(TableColor(4, i), 4); // blue, green, red, 0
        // Rows are stored bottom up, so row 1 comes first.
        for (int row = 1; row >= 0; --row) {
            for (int x = 0; x < c.width; ++x)
                expected += static_cast<char>(pixels[row * c.width + x]);
            expected += std::string(c.pad, '\0');
        }
        expected += std::string(tail, '\0');
        EXPECT_EQ(bmp, expected) << "width " << c.width;
    }
}

TEST(Gif, SixteenColoursKeepASixteenEntryPalette)
{
    platform::TBitmap bitmap;
    TGif().LoadFromBytes(EncodeGif(Layout(5, 2, 4), SamplePixels(5, 2, 4, 6)), bitmap);
    ASSERT_EQ(bitmap.Palette().size(), 16u);
    const uint32_t rgb = TableColor(4, 15);
    // Palette entries hold the colour with red and blue swapped (0xBBGGRR), so 0x123456 would be
    // expected as 0x563412.
    EXPECT_EQ(bitmap.Palette()[15], (rgb & 0xFF) << 16 | (rgb & 0xFF00) | rgb >> 16);
}

TEST(Gif, ErrorsLeaveTheBitmapAsItWas)
{
    platform::TBitmap bitmap;
    bitmap.SetSize(3, 3);
    // "GIF89a" alone ends inside the header; the 3 × 3 white bitmap must keep its size and pixels
    // through both failures.
    EXPECT_THROW(TGif().LoadFromBytes("GIF89a", bitmap), EGifException);
    test::TempDir dir;
    const std::string absent = (dir / "absent.gif").string();
    EXPECT_THROW(TGif().LoadFromFile(absent, bitmap), EGifException);
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(Colors(bitmap), std::vector<uint32_t>(9, 0xFFFFFF));
    // A third load of the missing file, to check its error text.
    try {
        TGif().LoadFromFile(absent, bitmap);
    } catch (const EGifException& error) {
        EXPECT_STREQ(error.what(), "GIF file not found");
    }
}

TEST(Gif, LoadsFilesAndReportsMissingResources)
{
    test::TempDir dir;
    const auto pixels = SamplePixels(9, 4, 3, 12);
    dir.write("picture.gif", EncodeGif(Layout(9, 4, 3), pixels));
    platform::TBitmap bitmap;
    TGif().LoadFromFile((dir / "picture.gif").string(), bitmap);
    EXPECT_EQ(Colors(bitmap), ExpectedColors(pixels, 3));

    // Collects the message requests; a failed resource lookup must make exactly one.
    platform::MessageRecorder messages;
    EXPECT_FALSE(TGif().LoadFromResource("NoSuchTile", "GIF", bitmap));
    ASSERT_EQ(messages.requests().size(), 1u);
    EXPECT_EQ(messages.requests()[0].text, "Sorry, the resource could not be found.");
    // The picture loaded from the file earlier is left as it was.
    EXPECT_EQ(Colors(bitmap), ExpectedColors(pixels, 3));
}

TEST(Gif, FuzzInputsStayHarmless)
{
    // An input counts as decoded only when it yields a non-empty bitmap; an EGifException is an
    // expected refusal.
    test::CheckFuzzInputs("fuzz/corpus/gif", "tests/imaging/fuzz-regressions/gif",
                          [](const std::string& bytes) {
                              platform::TBitmap bitmap;
                              try {
                                  TGif().LoadFromBytes(bytes, bitmap);
                                  return !bitmap.Empty();
                              } catch (const EGifException&) {
                                  return false;
                              }
                          });
}
