/*
 * Tests TBitmap's BMP decoder. MakeBmp assembles a whole file from a BmpLayout, so each case
 * states only what differs. The file has a 14-byte file header, then either the 12-byte core
 * header or an info header of 40 bytes or more. Optional bit-field masks, a palette and the raw
 * pixel bytes follow. The tests check every bit depth, compression and header form, and that
 * malformed or oversized files throw EImageError while leaving the previous image in place. They
 * also check that the pixel budget limits area rather than sides, and that fuzz inputs are refused
 * or decoded without harm.
 */
#include "platform/Bitmap.h"

#include "tests/common/BitmapColors.h"
#include "tests/common/FuzzInputs.h"
#include "tests/common/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>

using platform::EImageError;
using platform::TBitmap;

namespace {

// Appends value little-endian in the given number of bytes, as BMP fields are stored; for example
// 0x1234 with 2 bytes appends 0x34 then 0x12.
void Put(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The defaults describe a 1 x 1, 24-bit, uncompressed, bottom-up image with a 40-byte header.
struct BmpLayout {
    int headerSize = 40;
    int width = 1;
    int height = 1; // negative: top-down
    int bitCount = 24;
    // BMP compression code: 0 none, 1 RLE8, 2 RLE4, 3 bit fields, 4 JPEG.
    uint32_t compression = 0;
    std::vector<uint32_t> palette; // 0xRRGGBB
    std::vector<uint32_t> masks;   // red, green, blue; behind a 40-byte header or inside larger ones
    std::string pixels;
};

std::string MakeBmp(const BmpLayout& layout)
{
    std::string info;
    Put(info, static_cast<uint32_t>(layout.headerSize), 4);
    // The core header stores width, height, planes and bit count as 16-bit fields and has no
    // compression or palette count.
    if (layout.headerSize == 12) {
        Put(info, static_cast<uint32_t>(layout.width), 2);
        Put(info, static_cast<uint32_t>(layout.height), 2);
        Put(info, 1, 2);
        Put(info, static_cast<uint32_t>(layout.bitCount), 2);
    } else {
        Put(info, static_cast<uint32_t>(layout.width), 4);
        Put(info, static_cast<uint32_t>(layout.height), 4);
        Put(info, 1, 2);
        Put(info, static_cast<uint32_t>(layout.bitCount), 2);
        Put(info, layout.compression, 4);
        Put(info, 0, 4);
        // 2835 pixels per metre is 72 dots per inch, in both directions.
        Put(info, 2835, 4);
        Put(info, 2835, 4);
        // The colours-used field is set from the palette, so a short palette is declared as short.
        Put(info, static_cast<uint32_t>(layout.palette.size()), 4);
        Put(info, 0, 4);
        // Larger headers hold the masks at offset 40 inside themselves and are padded with zeros
        // to the stated size; a 40-byte header has the masks appended after it instead.
        if (layout.headerSize > 40) {
            for (size_t i = 0; i < 3; ++i)
                Put(info, i < layout.masks.size() ? layout.masks[i] : 0, 4);
            info.resize(static_cast<size_t>(layout.headerSize), '\0');
        } else {
            for (uint32_t mask : layout.masks)
                Put(info, mask, 4);
        }
    }
    for (uint32_t rgb : layout.palette)
        Put(info, rgb, layout.headerSize == 12 ? 3 : 4);
    std::string out = "BM";
    // Both the file size and the pixel offset count the 14-byte file header; the 4 reserved bytes
    // between them stay zero.
    Put(out, static_cast<uint32_t>(14 + info.size() + layout.pixels.size()), 4);
    Put(out, 0, 4);
    Put(out, static_cast<uint32_t>(14 + info.size()), 4);
    return out + info + layout.pixels;
}

std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

using test::Colors;

// Distinct colours for readable expectations; Sixteen fills a 4-bit palette with A to D at indexes
// 0 to 3.
const uint32_t A = 0x112233, B = 0xFFEEDD, C = 0x405060, D = 0x708090;
const std::vector<uint32_t> Sixteen = {A,        B,        C,        D,        0x010101, 0x020202,
                                       0x030303, 0x040404, 0x050505, 0x060606, 0x070707, 0x080808,
                                       0x090909, 0x0A0A0A, 0x0B0B0B, 0x0C0C0C};

} // namespace

TEST(Bitmap, DecodesEveryLayout)
{
    struct Case {
        const char* name;
        BmpLayout layout;
        int width, height;
        std::vector<uint32_t> colors; // top row first
    };
    // Rows are stored bottom-up unless height is negative, and each row is padded to 4 bytes. In 1
    // bit, stored rows 0xA0 and 0x60 give bits 101 and 011, so the top row, stored last, is A B B.
    // In the short palette, index 5 reads as black. In RLE8, pixels skipped by a delta or never
    // written take palette index 0, here A. In 124-byte bit fields, 0x33221100 masked with 0xFF00,
    // 0xFF0000 and 0xFF000000 yields 11, 22, 33, which is A.
    const Case cases[] = {
        {"1 bit",
         {40, 3, 2, 1, 0, {A, B}, {}, Bytes({0xA0, 0, 0, 0, 0x60, 0, 0, 0})},
         3,
         2,
         {A, B, B, B, A, B}},
        {"4 bits",
         {40, 3, 2, 4, 0, Sixteen, {}, Bytes({0x01, 0x20, 0, 0, 0x32, 0x10, 0, 0})},
         3,
         2,
         {D, C, B, A, B, C}},
        {"8 bits, short palette",
         {40, 2, 2, 8, 0, {A, B}, {}, Bytes({0, 1, 0, 0, 1, 5, 0, 0})},
         2,
         2,
         {B, 0, A, B}},
        {"8 bits top-down",
         {40, 2, -2, 8, 0, {A, B}, {}, Bytes({0, 1, 0, 0, 1, 0, 0, 0})},
         2,
         2,
         {A, B, B, A}},
        {"24 bits",
         {40, 2, 1, 24, 0, {}, {}, Bytes({0x33, 0x22, 0x11, 0x60, 0x50, 0x40, 0, 0})},
         2,
         1,
         {A, C}},
        {"16 bits 5-5-5",
         {40, 2, 1, 16, 0, {}, {}, Bytes({0x00, 0x7C, 0xE0, 0x03})},
         2,
         1,
         {0xFF0000, 0x00FF00}},
        {"32 bits", {40, 1, 1, 32, 0, {}, {}, Bytes({0x33, 0x22, 0x11, 0x99})}, 1, 1, {A}},
        {"16-bit fields 5-6-5",
         {40, 3, 1, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, Bytes({0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0})},
         3,
         1,
         {0xFF0000, 0x00FF00, 0x0000FF}},
        {"32-bit fields in a 124-byte header",
         {124, 1, 1, 32, 3, {}, {0x0000FF00, 0x00FF0000, 0xFF000000}, Bytes({0x00, 0x11, 0x22, 0x33})},
         1,
         1,
         {A}},
        {"16-bit fields in a 56-byte header",
         {56, 1, 1, 16, 3, {}, {0x001F, 0x03E0, 0x7C00}, Bytes({0x1F, 0, 0, 0})},
         1,
         1,
         {0xFF0000}},
        {"12-byte core header", {12, 2, 1, 8, 0, {A, B}, {}, Bytes({1, 0, 0, 0})}, 2, 1, {B, A}},
        {"RLE8 runs, absolute, delta, end of line and bitmap",
         {40, 4, 3, 8, 1, {A, B, C, D}, {}, Bytes({2, 1, 0, 0, 0, 3, 2, 3, 1, 0,
                                                   0, 0, 0, 2, 2, 0, 2, 3, 0, 1})},
         4,
         3,
         {A, A, D, D, C, D, B, A, B, B, A, A}},
        {"RLE4 runs and absolute",
         {40, 7, 1, 4, 2, Sixteen, {}, Bytes({4, 0x12, 0, 3, 0x30, 0x10, 0, 1})},
         7,
         1,
         {B, C, B, C, D, A, B}},
        {"RLE8 run past the right edge", {40, 2, 1, 8, 1, {A, B}, {}, Bytes({5, 1, 0, 1})}, 2, 1, {B, B}},
    };
    for (const Case& c : cases) {
        TBitmap bitmap;
        ASSERT_NO_THROW(bitmap.LoadFromBmp(MakeBmp(c.layout))) << c.name;
        EXPECT_EQ(bitmap.Width(), c.width) << c.name;
        EXPECT_EQ(bitmap.Height(), c.height) << c.name;
        EXPECT_EQ(Colors(bitmap), c.colors) << c.name;
    }
}

// The palette comes back in 0xBBGGRR order, so A is 0x332211, and a later load without a palette
// empties it.
TEST(Bitmap, IndexedImagesKeepTheirPalette)
{
    TBitmap bitmap;
    bitmap.LoadFromBmp(MakeBmp({40, 2, 1, 8, 0, {A, B, C}, {}, Bytes({0, 1, 0, 0})}));
    EXPECT_EQ(bitmap.Palette(), (std::vector<uint32_t>{0x332211, 0xDDEEFF, 0x605040}));
    bitmap.LoadFromBmp(MakeBmp({40, 2, 1, 24, 0, {}, {}, Bytes({1, 2, 3, 4, 5, 6, 0, 0})}));
    EXPECT_TRUE(bitmap.Palette().empty());
}

TEST(Bitmap, RefusesMalformedAndOversizedFiles)
{
    // good is a complete 2 x 2, 24-bit file whose 16 pixel bytes form two padded rows of 8, so
    // removing its last byte leaves the pixels short.
    const std::string good = MakeBmp({40, 2, 2, 24, 0, {}, {}, std::string(16, '\x7F')});
    // Claims 65535 x 65535 at 8 bits, far above the budget, with only 64 bytes of pixels.
    std::string hugeHeader = MakeBmp({40, 65535, 65535, 8, 0, {A, B}, {}, std::string(64, '\0')});
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each entry fails for a different reason: signature, truncation, area, a zero side, a 64-byte
    // header size, 2 bits per pixel, a compression that does not fit the depth, JPEG data, or an
    // RLE stream whose absolute run or command is cut. The palette cut at 60 bytes keeps only 6 of
    // its 16 bytes after the 54 bytes of headers.
    const Case cases[] = {
        {"empty", ""},
        {"no BM signature", "XM" + good.substr(2)},
        {"cut in the info header", good.substr(0, 30)},
        {"cut in the pixels", good.substr(0, good.size() - 1)},
        {"cut in the palette", MakeBmp({40, 2, 1, 8, 0, {A, B, C, D}, {}, ""}).substr(0, 60)},
        {"65535 x 65535", hugeHeader},
        {"width 0", MakeBmp({40, 0, 1, 24, 0, {}, {}, ""})},
        {"height 0", MakeBmp({40, 1, 0, 24, 0, {}, {}, ""})},
        {"64-byte header", MakeBmp({64, 1, 1, 24, 0, {}, {}, std::string(4, '\0')})},
        {"2 bits", MakeBmp({40, 1, 1, 2, 0, {A, B, C, D}, {}, std::string(4, '\0')})},
        {"RLE8 on 4 bits", MakeBmp({40, 1, 1, 4, 1, {A}, {}, Bytes({0, 1})})},
        {"bit fields on 24 bits", MakeBmp({40, 1, 1, 24, 3, {}, {1, 2, 4}, std::string(4, '\0')})},
        {"JPEG inside", MakeBmp({40, 1, 1, 24, 4, {}, {}, std::string(4, '\0')})},
        {"RLE8 absolute run cut", MakeBmp({40, 8, 1, 8, 1, {A}, {}, Bytes({0, 6, 0, 0})})},
        {"RLE8 command cut", MakeBmp({40, 8, 1, 8, 1, {A}, {}, Bytes({0})})},
    };
    for (const Case& c : cases) {
        TBitmap bitmap;
        // A prior 2 x 3 size lets the test see that a failed load leaves the bitmap as it was.
        bitmap.SetSize(2, 3);
        EXPECT_THROW(bitmap.LoadFromBmp(c.bytes), EImageError) << c.name;
        EXPECT_EQ(bitmap.Width(), 2) << c.name;
        EXPECT_EQ(bitmap.Height(), 3) << c.name;
    }
}

// The budget bounds the area: any side loads while the picture stays within it, and a claim
// above it is told apart from a malformed file.
TEST(Bitmap, PixelBudgetBoundsTheAreaNotTheSides)
{
    TBitmap bitmap;
    // 16385 pixels is wider than 16384, yet loads: the single row needs 16385 x 3 = 49155 bytes,
    // padded to 49156, a small area.
    bitmap.LoadFromBmp(MakeBmp({40, 16385, 1, 24, 0, {}, {}, std::string(49156, '\0')}));
    EXPECT_EQ(bitmap.Width(), 16385);
    // Top-down, one pixel wide and 70000 tall, each 1-byte row padded to 4.
    bitmap.LoadFromBmp(MakeBmp({40, 1, -70000, 8, 0, {A}, {}, std::string(4 * 70000, '\0')}));
    EXPECT_EQ(bitmap.Height(), 70000);
    // 16385 squared is just above the 16384 x 16384 budget, so this is EImageTooLarge rather than
    // a malformed-file error.
    EXPECT_THROW(bitmap.LoadFromBmp(MakeBmp({40, 16385, 16385, 8, 0, {A}, {}, std::string(64, '\0')})),
                 platform::EImageTooLarge);
    // Sides near the 32-bit limit, with a negative height for top-down, must still be classed as
    // too large.
    EXPECT_THROW(bitmap.LoadFromBmp(MakeBmp({40, 0x7FFFFFFF, -0x7FFFFFFF, 1, 0, {A}, {}, ""})),
                 platform::EImageTooLarge);
    // Neither failed load replaced the 70000-row image.
    EXPECT_EQ(bitmap.Height(), 70000);
}

// A small file whose header claims the whole budget must fail before the pixels are reserved
// and painted, which would cost a gigabyte.
TEST(Bitmap, ForgedRunLengthClaimFailsWithoutReservingThePixels)
{
    // 500 runs of 255 pixels each, followed by an absolute run that claims 200 bytes but holds 2.
    std::string runs;
    for (int i = 0; i < 500; ++i)
        runs += Bytes({255, 1});
    runs += Bytes({0, 200, 1, 2}); // an absolute run of 200 bytes that the file does not hold
    const std::string forged = MakeBmp({40, 16384, 16384, 8, 1, {A, B}, {}, runs});
    // The file stays under 1100 bytes while its header claims 16384 x 16384 at 8 bits.
    ASSERT_LT(forged.size(), 1100u);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    TBitmap bitmap;
    EXPECT_THROW(bitmap.LoadFromBmp(forged), EImageError);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // On Linux ru_maxrss is in kilobytes, so the peak may grow by under 64 MiB; reserving 16384 x
    // 16384 pixels would far exceed that.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "peak grew by kilobytes";
}

TEST(Bitmap, LoadsAHostFile)
{
    test::TempDir dir;
    dir.write("picture.bmp",
              MakeBmp({40, 2, 1, 24, 0, {}, {}, Bytes({0x33, 0x22, 0x11, 0x60, 0x50, 0x40, 0, 0})}));
    TBitmap bitmap;
    bitmap.LoadFromFile((dir / "picture.bmp").string());
    EXPECT_EQ(Colors(bitmap), (std::vector<uint32_t>{A, C}));
    // A missing file throws and keeps the 2 x 1 image loaded before.
    EXPECT_THROW(bitmap.LoadFromFile((dir / "absent.bmp").string()), EImageError);
    EXPECT_EQ(bitmap.Width(), 2);
}

TEST(Bitmap, SizeAssignAndClear)
{
    TBitmap bitmap;
    EXPECT_TRUE(bitmap.Empty());
    bitmap.SetSize(3, 2);
    // SetSize fills new pixels with white.
    EXPECT_EQ(Colors(bitmap), std::vector<uint32_t>(6, 0xFFFFFF));
    QImage argb(1, 1, QImage::Format_ARGB32);
    argb.fill(qRgb(1, 2, 3));
    // Assign converts the ARGB image to RGB32 and stores the given palette with it.
    bitmap.Assign(argb, {7});
    EXPECT_EQ(bitmap.Image().format(), QImage::Format_RGB32);
    EXPECT_EQ(bitmap.Palette(), std::vector<uint32_t>{7});
    // A zero side makes the bitmap empty and drops its palette.
    bitmap.SetSize(0, 5);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_TRUE(bitmap.Palette().empty());
}

TEST(Bitmap, FuzzInputsStayHarmless)
{
    // The callback reports whether an input decoded to a non-empty bitmap; EImageError counts as a
    // refusal, and other exception types are not caught here.
    test::CheckFuzzInputs("fuzz/corpus/bmp", "tests/platform/fuzz-regressions/bmp",
                          [](const std::string& bytes) {
                              TBitmap bitmap;
                              try {
                                  bitmap.LoadFromBmp(bytes);
                                  return !bitmap.Empty();
                              } catch (const EImageError&) {
                                  return false;
                              }
                          });
}
