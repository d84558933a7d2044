/*
 * Tests the metafile reader and player by building Windows metafiles and enhanced metafiles byte
 * by byte, loading them with TMetafile::LoadFromBytes and playing them into a 200 by 200 white
 * image. WmfWriter and EmfWriter only collect records; Plain, Placeable and Bytes wrap them in a
 * header and an end record, with sizes computed from the records held at that moment. Most tests
 * check where a red fill lands, and FilledExactly tolerates a thin band at each edge. The rest
 * check natural size, fill and mix modes, object slots, text, bitmaps, and that malformed or
 * oversized input throws and leaves the metafile empty.
 */
#include "platform/metafile/Metafile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

using platform::EMetafileError;
using platform::TMetafile;

namespace {

// Colours use the Windows byte order 0x00BBGGRR, with red in the low byte; Rgb converts them for
// comparing with pixels.
constexpr uint32_t Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000;

// Little-endian 16-bit write: 0x1234 gives 0x34 then 0x12, and a negative value keeps its
// two's-complement low bits, so -40 writes 0xD8 0xFF.
void Put16(std::string& out, int value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

// Low half first, so 0x00010002 becomes the bytes 02 00 01 00.
void Put32(std::string& out, uint32_t value)
{
    Put16(out, int(value & 0xFFFF));
    Put16(out, int(value >> 16));
}

// Writes Windows metafile records; parameters go in stored order (the call's arguments reversed).
class WmfWriter {
public:
    // Each word becomes two little-endian bytes, and the list order is the order on disk.
    WmfWriter& Record(uint16_t function, std::initializer_list<int> words)
    {
        std::string params;
        for (int word : words)
            Put16(params, word);
        return Raw(function, params);
    }
    // The params must hold whole words, because the size counts 16-bit words including the 3-word
    // header; a Rectangle's four words give 3 + 4 = 7.
    WmfWriter& Raw(uint16_t function, const std::string& params)
    {
        Put32(records_, uint32_t(3 + params.size() / 2));
        Put16(records_, function);
        records_ += params;
        return *this;
    }

    // Each helper reverses its arguments, so WindowOrg(x, y) stores {y, x} and Rectangle stores
    // {bottom, right, top, left}.
    WmfWriter& WindowOrg(int x, int y) { return Record(0x020B, {y, x}); }
    WmfWriter& WindowExt(int x, int y) { return Record(0x020C, {y, x}); }
    // The colour is split into its low and high 16 bits, placed between two zero words.
    WmfWriter& Brush(uint32_t color) { return Record(0x02FC, {0, int(color & 0xFFFF), int(color >> 16), 0}); }
    WmfWriter& NullPen() { return Record(0x02FA, {5, 0, 0, 0, 0}); }
    WmfWriter& Select(int slot) { return Record(0x012D, {slot}); }
    WmfWriter& Delete(int slot) { return Record(0x01F0, {slot}); }
    WmfWriter& Rectangle(int left, int top, int right, int bottom)
    {
        return Record(0x041B, {bottom, right, top, left});
    }
    // A red brush and a null pen in slots 0 and 1, selected.
    WmfWriter& RedFill() { return Brush(Red).Select(0).NullPen().Select(1); }

    // The header is nine words, 18 bytes: three fixed words, the file size in words, the object
    // count, then a 32-bit and a 16-bit zero. The size is 9 header words plus the records plus the
    // 3-word end record, and (records_.size() + 6) / 2 covers the last two, so 14 bytes of records
    // give 9 + 10 = 19.
    std::string Plain(int objects = 8) const
    {
        std::string out;
        for (int word : {1, 9, 0x0300})
            Put16(out, word);
        Put32(out, uint32_t(9 + (records_.size() + 6) / 2));
        Put16(out, objects);
        Put32(out, 0);
        Put16(out, 0);
        // The end record is a bare 3-word header with function 0.
        std::string eof;
        Put32(eof, 3);
        Put16(eof, 0);
        return out + records_ + eof;
    }

    // Prepends 22 bytes: a 32-bit key, then nine words holding the bounding box and its units per
    // inch, so the plain header starts at offset 22.
    std::string Placeable(int left, int top, int right, int bottom, int unitsPerInch) const
    {
        std::string out;
        Put32(out, 0x9AC6CDD7);
        for (int word : {0, left, top, right, bottom, unitsPerInch, 0, 0, 0})
            Put16(out, word);
        return out + Plain();
    }

private:
    std::string records_;
};

// Writes enhanced metafile records after a header with the given frame (hundredths of a
// millimetre) on a reference device of 100 dots per inch.
class EmfWriter {
public:
    // Sizes are in bytes: 8 for the type and size plus 4 per value, so a rectangle record is 24.
    EmfWriter& Record(uint32_t type, std::initializer_list<uint32_t> values)
    {
        Put32(records_, type);
        Put32(records_, uint32_t(8 + values.size() * 4));
        for (uint32_t value : values)
            Put32(records_, value);
        return *this;
    }
    EmfWriter& Raw(const std::string& bytes)
    {
        records_ += bytes;
        return *this;
    }

    EmfWriter& RedFill() { return Record(39, {1, 0, Red, 0}).Record(37, {1}).Record(37, {0x80000008}); }
    EmfWriter& Rectangle(int left, int top, int right, int bottom)
    {
        return Record(43, {uint32_t(left), uint32_t(top), uint32_t(right), uint32_t(bottom)});
    }

    // Builds the 88-byte header: type 1 and size 88, four zero bounds, a frame from (0, 0) to the
    // given corner, two fixed values, the total size, a zero, the handle count with a zero pad,
    // then 1000 by 1000 device pixels on 254 by 254 millimetres, ten inches, which gives 100 dots
    // per inch.
    std::string Bytes(int frameRight, int frameBottom, int handles = 8) const
    {
        std::string out;
        Put32(out, 1);
        Put32(out, 88);
        for (int value : {0, 0, 0, 0, 0, 0, frameRight, frameBottom})
            Put32(out, uint32_t(value));
        Put32(out, 0x464D4520);
        Put32(out, 0x10000);
        // The total covers the header, the records and the 20-byte end record.
        Put32(out, uint32_t(88 + records_.size() + 20));
        Put32(out, 0);
        Put16(out, handles);
        Put16(out, 0);
        for (int value : {0, 0, 0, 1000, 1000, 254, 254})
            Put32(out, uint32_t(value));
        std::string eof;
        // End record: type 14, size 20, two zeros, and the size 20 again.
        for (uint32_t value : {14u, 20u, 0u, 0u, 20u})
            Put32(eof, value);
        return out + records_ + eof;
    }

private:
    std::string records_;
};

// Undrawn pixels stay white, and the default target covers the whole image.
QImage PlayInto(const std::string& bytes, QRectF target = QRectF(0, 0, 200, 200))
{
    TMetafile metafile;
    metafile.LoadFromBytes(bytes);
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    metafile.Play(painter, target);
    return image;
}

// Reorders the bytes, so 0x0000FF becomes qRgb(255, 0, 0).
QRgb Rgb(uint32_t colorRef)
{
    return qRgb(colorRef & 0xFF, (colorRef >> 8) & 0xFF, colorRef >> 16);
}

// True when `rect` is filled with `color` and the band of 3 pixels around it is white.
::testing::AssertionResult FilledExactly(const QImage& image, QRect rect, uint32_t color)
{
    // Every pixel is checked, so a passing image both fills rect and has nothing outside it.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QPoint p(x, y);
            // Pixels on rect's edge and the two rows just outside it go unchecked: for QRect(50,
            // 50, 100, 100), columns 48 to 50 and 149 to 151 may be any colour.
            const bool inside = rect.adjusted(1, 1, -1, -1).contains(p);
            const bool outside = !rect.adjusted(-2, -2, 2, 2).contains(p);
            // Alpha is forced opaque so that only the colour is compared.
            const QRgb pixel = image.pixel(p) | 0xFF000000;
            if ((inside && pixel != Rgb(color)) || (outside && pixel != qRgb(255, 255, 255)))
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << std::hex << pixel;
        }
    return ::testing::AssertionSuccess();
}

TEST(MetafileTest, RectangleLandsWhereTheMappingPutsIt)
{
    // Enhanced cases: a 2540 frame is one inch, 100 device pixels; a window of 10 on a viewport of
    // 100 puts 5..10 at device 50..100, pixels 100..200; 127 low metric units are 50 device pixels
    // drawn upward from the viewport origin at device y 100; the transform maps 0..20 to 10..50,
    // pixels 20..100; the path's points span 10..60, pixels 20..120.
    const struct {
        const char* name;
        std::string bytes;
        QRect expected; // in a 200 x 200 image
        // The first case narrows the target to show that drawing is clipped to it: the rectangle
        // maps to pixels 0..200 but only 50..150 is filled.
        QRectF target = QRectF(0, 0, 200, 200);
    } cases[] = {
        {"nothing outside the target",
         WmfWriter().RedFill().Rectangle(-50, -50, 150, 150).Placeable(0, 0, 100, 100, 96),
         QRect(50, 50, 100, 100), QRectF(50, 50, 100, 100)},
        {"placeable box", WmfWriter().RedFill().Rectangle(25, 25, 75, 75).Placeable(0, 0, 100, 100, 96),
         QRect(50, 50, 100, 100)},
        {"placeable box with an origin",
         WmfWriter().RedFill().Rectangle(0, 0, 50, 50).Placeable(-50, -50, 50, 50, 96),
         QRect(100, 100, 100, 100)},
        {"window records override the box",
         WmfWriter()
             .WindowOrg(100, 100)
             .WindowExt(400, 200)
             .RedFill()
             .Rectangle(300, 200, 500, 300)
             .Placeable(0, 0, 100, 100, 96),
         QRect(100, 100, 100, 100)},
        {"plain file measured by its window",
         WmfWriter().WindowOrg(0, 0).WindowExt(1000, 1000).RedFill().Rectangle(0, 500, 500, 1000).Plain(),
         QRect(0, 100, 100, 100)},
        {"isotropic keeps the aspect",
         WmfWriter()
             .Record(0x0103, {7})
             .WindowExt(100, 50)
             .Record(0x020E, {100, 100}) // viewport 100 x 100
             .RedFill()
             .Rectangle(0, 0, 100, 50)
             .Placeable(0, 0, 100, 100, 96),
         QRect(0, 0, 200, 100)},
        {"enhanced frame",
         EmfWriter().RedFill().Rectangle(0, 0, 50, 100).Bytes(2540, 2540), // 100 x 100 device pixels
         QRect(0, 0, 100, 200)},
        {"enhanced anisotropic",
         EmfWriter()
             .Record(17, {8})
             .Record(9, {10, 10})    // window extent
             .Record(11, {100, 100}) // viewport extent
             .RedFill()
             .Rectangle(5, 5, 10, 10)
             .Bytes(2540, 2540),
         QRect(100, 100, 100, 100)},
        {"enhanced low metric, y up",
         EmfWriter()
             .Record(17, {2})
             .Record(12, {0, 100}) // viewport origin at the bottom left
             .RedFill()
             .Rectangle(0, 0, 127, 127) // 12.7 mm: 50 device pixels
             .Bytes(2540, 2540),
         QRect(0, 100, 100, 100)},
        {"world transform",
         EmfWriter()
             .Record(35, {0x40000000, 0, 0, 0x40000000, 0x41200000, 0}) // scale 2, move 10 right
             .RedFill()
             .Rectangle(0, 0, 20, 20)
             .Bytes(2540, 2540),
         QRect(20, 0, 80, 80)},
        {"enhanced path",
         EmfWriter()
             .RedFill()
             .Record(59, {})
             .Record(27, {10, 10})
             .Record(54, {60, 10})
             .Record(54, {60, 60})
             .Record(54, {10, 60})
             .Record(61, {})
             .Record(60, {})
             .Record(62, {0, 0, 0, 0})
             .Bytes(2540, 2540),
         QRect(20, 20, 100, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(FilledExactly(PlayInto(c.bytes, c.target), c.expected, Red));
    }
}

// Sizes are pixels at 96 dpi: 1440 by 720 twips at 1440 per inch are 1 by 0.5 inch, 96 by 48; the
// 300-unit spans at 300 per inch are an inch whatever the origin; a plain file takes its window
// extent, a height of -200 counting as 200; without a window, the drawn bounds 100 by 50; a frame
// of 2540 by 5080 hundredths of a millimetre is 1 by 2 inches.
TEST(MetafileTest, NaturalSizeAt96DotsPerInch)
{
    const struct {
        const char* name;
        std::string bytes;
        int width, height;
    } cases[] = {
        {"placeable in twips", WmfWriter().Placeable(0, 0, 1440, 720, 1440), 96, 48},
        {"placeable with an origin", WmfWriter().Placeable(-100, 50, 200, 350, 300), 96, 96},
        {"plain with a window", WmfWriter().WindowOrg(10, 10).WindowExt(300, -200).Plain(), 300, 200},
        {"plain without a window", WmfWriter().RedFill().Rectangle(20, 30, 120, 80).Plain(), 100, 50},
        {"enhanced frame", EmfWriter().Bytes(2540, 5080), 96, 192},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMetafile metafile;
        metafile.LoadFromBytes(c.bytes);
        EXPECT_FALSE(metafile.Empty());
        EXPECT_EQ(metafile.Width(), c.width);
        EXPECT_EQ(metafile.Height(), c.height);
    }
}

// The polygon record holds the count 5 and five x, y pairs; at twice the scale the centre (50, 50)
// is pixel (100, 100) and pixel (100, 20) is inside the top spike. Mode 1 leaves the twice-covered
// centre unfilled, while mode 2 fills it.
TEST(MetafileTest, PolyFillModeDecidesTheCentreOfAStar)
{
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        // A pentagram around (50, 50): its centre is covered twice.
        const std::string bytes = WmfWriter()
                                      .RedFill()
                                      .Record(0x0106, {mode})
                                      .Record(0x0324, {5, 50, 0, 79, 90, 2, 35, 98, 35, 21, 90})
                                      .Placeable(0, 0, 100, 100, 96);
        const QImage image = PlayInto(bytes);
        EXPECT_EQ(image.pixel(100, 100), mode == 1 ? qRgb(255, 255, 255) : Rgb(Red));
        EXPECT_EQ(image.pixel(100, 20), Rgb(Red)); // a point of the star
    }
}

// Each mode combines the red pen with the white already in the image; XOR of red with white gives
// cyan, for example.
TEST(MetafileTest, MixModesCombinePenAndScreen)
{
    const struct {
        int rop2;
        QRgb expected; // a red rectangle drawn over white
    } cases[] = {
        {13, qRgb(255, 0, 0)},     // R2_COPYPEN
        {7, qRgb(0, 255, 255)},    // R2_XORPEN
        {6, qRgb(0, 0, 0)},        // R2_NOT
        {9, qRgb(255, 0, 0)},      // R2_MASKPEN
        {15, qRgb(255, 255, 255)}, // R2_MERGEPEN
        {11, qRgb(255, 255, 255)}, // R2_NOP
        {1, qRgb(0, 0, 0)},        // R2_BLACK
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rop2);
        const std::string bytes = WmfWriter()
                                      .RedFill()
                                      .Record(0x0104, {c.rop2})
                                      .Rectangle(0, 0, 50, 50)
                                      .Placeable(0, 0, 100, 100, 96);
        const QImage image = PlayInto(bytes).convertToFormat(QImage::Format_ARGB32);
        // Pixel (50, 50) is logical (25, 25), inside the rectangle, and (150, 150) lies outside it
        // and must stay white in every mode.
        EXPECT_EQ(image.pixel(50, 50), c.expected);
        EXPECT_EQ(image.pixel(150, 150), qRgb(255, 255, 255));
    }
}

TEST(MetafileTest, PieRunsCounterclockwiseFromStartToEnd)
{
    // From the radial through the right edge to the one through the top: the upper right quarter.
    const std::string bytes =
        WmfWriter().RedFill().Record(0x081A, {0, 50, 50, 100, 100, 100, 0, 0}).Placeable(0, 0, 100, 100, 96);
    // At twice the scale the centre is pixel (100, 100), so (140, 60) is in the upper right
    // quarter and the other three test points are in the remaining quarters.
    const QImage image = PlayInto(bytes);
    EXPECT_EQ(image.pixel(140, 60), Rgb(Red));
    for (QPoint outside : {QPoint(60, 60), QPoint(60, 140), QPoint(140, 140)})
        EXPECT_EQ(image.pixel(outside), qRgb(255, 255, 255)) << outside.x() << "," << outside.y();
}

TEST(MetafileTest, RestoreDcBringsBackBrushAndMapping)
{
    const struct {
        const char* name;
        int restore;
    } cases[] = {{"relative", -2}, {"absolute", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = WmfWriter()
                                      .RedFill()
                                      .Record(0x001E, {})
                                      .Brush(Blue)
                                      .Select(2)
                                      .WindowOrg(50, 50)
                                      .Record(0x001E, {})
                                      .WindowExt(10, 10)
                                      .Record(0x0127, {c.restore})
                                      .Rectangle(0, 0, 50, 50)
                                      .Placeable(0, 0, 100, 100, 96);
        EXPECT_TRUE(FilledExactly(PlayInto(bytes), QRect(0, 0, 100, 100), Red));
    }
}

// Once slot 0 is deleted, the next created object reuses it instead of taking slot 3, so the left
// half is green and the right half blue.
TEST(MetafileTest, CreatedObjectsTakeTheLowestFreeSlot)
{
    const std::string bytes = WmfWriter()
                                  .Brush(Red)  // slot 0
                                  .Brush(Blue) // slot 1
                                  .NullPen()   // slot 2
                                  .Select(2)
                                  .Delete(0)
                                  .Brush(Green) // takes slot 0 again
                                  .Select(0)
                                  .Rectangle(0, 0, 50, 100)
                                  .Select(1)
                                  .Rectangle(50, 0, 100, 100)
                                  .Placeable(0, 0, 100, 100, 96);
    const QImage image = PlayInto(bytes);
    // The copy holds only the left half, so green has to cover all of it.
    EXPECT_TRUE(FilledExactly(image.copy(0, 0, 100, 200), QRect(0, 0, 100, 200), Green));
    EXPECT_EQ(image.pixel(150, 100), Rgb(Blue));
}

// Handle 2 is created, selected and deleted; selecting the deleted handle again changes nothing,
// so the left half stays red and the stock black brush colours the right half.
TEST(MetafileTest, EnhancedStockObjectsAndDeletedHandles)
{
    const std::string bytes = EmfWriter()
                                  .Record(39, {2, 0, Red, 0})
                                  .Record(37, {2})
                                  .Record(40, {2})
                                  .Record(37, {2})          // deleted: the red brush stays selected
                                  .Record(37, {0x80000008}) // NULL_PEN
                                  .Rectangle(0, 0, 50, 100)
                                  .Record(37, {0x80000004}) // BLACK_BRUSH
                                  .Rectangle(50, 0, 100, 100)
                                  .Bytes(2540, 2540);
    const QImage image = PlayInto(bytes);
    EXPECT_EQ(image.pixel(50, 100), Rgb(Red));
    EXPECT_EQ(image.pixel(150, 100), qRgb(0, 0, 0));
}

TEST(MetafileTest, TextOutDrawsInTheTextColour)
{
    // Font parameters: five words, eight zero bytes, then a face name with its terminating zero;
    // the explicit length 14 keeps the embedded zero bytes.
    std::string font;
    for (int word : {-40, 0, 0, 0, 700})
        Put16(font, word);
    font += std::string("\0\0\0\0\0\0\0\0Arial\0", 14);
    // The text record carries its length 4, the four characters, then y and x, both 10, which map
    // to pixel (20, 20).
    std::string text;
    Put16(text, 4);
    text += "Mmmm";
    for (int word : {10, 10}) // y, x
        Put16(text, word);
    const std::string bytes = WmfWriter()
                                  .Raw(0x02FB, font)
                                  .Select(0)
                                  .Record(0x0209, {int(Red & 0xFFFF), 0})
                                  .Record(0x0102, {1}) // transparent background
                                  .Raw(0x0521, text)
                                  .Placeable(0, 0, 100, 100, 96);
    const QImage image = PlayInto(bytes);
    int red = 0, other = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const QRgb pixel = image.pixel(x, y);
            red += pixel == Rgb(Red);
            // Red blended with white stays (255, k, k), so a pixel whose green and blue differ
            // would be a colour other than the text's.
            other += pixel != Rgb(Red) && qGreen(pixel) != qBlue(pixel);
        }
    EXPECT_GT(red, 200);
    EXPECT_EQ(other, 0);
    // Pixel (5, 5) is logical (2.5, 2.5), so the text must not reach above or left of its
    // reference point at pixel (20, 20).
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255)); // above and left of the reference point
}

// A 2 x 2 24-bit bottom-up DIB: red, green on top; blue, white below.
std::string TwoByTwoDib()
{
    // The 40-byte header holds size 40, 2 by 2, one plane, 24 bits and six zero fields; each
    // 6-byte row is padded to 8 bytes.
    std::string dib;
    for (uint32_t value : {40u, 2u, 2u})
        Put32(dib, value);
    Put16(dib, 1);
    Put16(dib, 24);
    for (int n = 0; n < 6; ++n)
        Put32(dib, 0);
    const unsigned char rows[] = {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0};
    dib.append(reinterpret_cast<const char*>(rows), sizeof rows);
    return dib;
}

TEST(MetafileTest, StretchBlitOfATwoByTwoDib)
{
    // Windows record parameters: a 32-bit raster code, then the words listed below in stored
    // order.
    std::string params;
    Put32(params, 0x00CC0020);
    for (int word : {0, 2, 2, 0, 0, 100, 100, 0, 0}) // usage, source h w y x, destination h w y x
        Put16(params, word);
    // Enhanced record values: type 81 and size 80 + 56, which is 80 bytes of fields plus the
    // 56-byte DIB; the fields place its 40-byte header at offset 80 and its 16 pixel bytes at 120,
    // and ask for a 100 by 100 destination.
    std::string enhanced;
    for (uint32_t value : {81u, 80u + 56u, 0u,  0u,  0u,   0u,  0u, 0u,          0u,   0u,
                           2u,  2u,        80u, 40u, 120u, 16u, 0u, 0x00CC0020u, 100u, 100u})
        Put32(enhanced, value);
    const std::string dib = TwoByTwoDib();
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"StretchDIB", WmfWriter().Raw(0x0F43, params + dib).Placeable(0, 0, 100, 100, 96)},
        {"StretchDIBits", EmfWriter().Raw(enhanced + dib).Bytes(2540, 2540)},
    };
    // Each bitmap pixel covers one 100 by 100 quarter of the image, so each quarter's centre is
    // checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = PlayInto(c.bytes);
        EXPECT_EQ(image.pixel(50, 50), Rgb(Red));
        EXPECT_EQ(image.pixel(150, 50), Rgb(Green));
        EXPECT_EQ(image.pixel(50, 150), Rgb(Blue));
        EXPECT_EQ(image.pixel(150, 150), qRgb(255, 255, 255));
    }
}

// Each case first loads a good file, so a refusal must also discard what was loaded before.
TEST(MetafileTest, MalformedFilesAreRefusedAndLeaveTheMetafileCleared)
{
    const std::string good = WmfWriter().RedFill().Rectangle(0, 0, 10, 10).Placeable(0, 0, 100, 100, 96);
    std::string sizeBeyondData = WmfWriter().Plain();
    // Offset 18 is the low byte of the end record's size, just after the header: 0x7F claims 127
    // words where only 3 exist.
    sizeBeyondData[18] = char(0x7F);
    std::string tinyRecord = WmfWriter().Rectangle(0, 0, 1, 1).Plain();
    // Offset 18 now holds the rectangle record's size, set to 2 words, fewer than its own 3-word
    // header.
    tinyRecord[18] = 2;
    // Run-length compressed 4096 x 4096 bitmaps of a few bytes each: the third is too much.
    std::string hugeDib;
    // Each record is 70 bytes yet claims a 4096 by 4096 bitmap, 16,777,216 pixels.
    Put32(hugeDib, 0x00CC0020);
    for (int word : {0, 4096, 4096, 0, 0, 100, 100, 0, 0})
        Put16(hugeDib, word);
    for (uint32_t value : {40u, 4096u, 4096u, 0x80001u, 1u, 0u, 0u, 0u, 1u, 0u, 0u, 0x0100u})
        Put32(hugeDib, value);
    WmfWriter bombs;
    for (int n = 0; n < 3; ++n)
        bombs.Raw(0x0F43, hugeDib);
    // Offset 92 is the low byte of the rectangle record's size, after the 88-byte header and its
    // 4-byte type, and 23 is not a multiple of 4.
    std::string emfOddSize = EmfWriter().Rectangle(0, 0, 1, 1).Bytes(100, 100);
    emfOddSize[92] = 23;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a metafile", "GIF89a and then some more bytes"},
        {"placeable header cut", good.substr(0, 20)},
        {"header cut", good.substr(0, 30)},
        {"record cut", good.substr(0, good.size() - 10)},
        {"record size beyond the data", sizeBeyondData},
        {"record smaller than its header", tinyRecord},
        {"embedded bitmaps beyond the pixel budget", bombs.Plain()},
        {"zero units per inch", WmfWriter().Placeable(0, 0, 100, 100, 0)},
        {"polygon count beyond the record", WmfWriter().Record(0x0324, {1000, 1, 2}).Plain()},
        {"polypolygon counts beyond the record", WmfWriter().Record(0x0538, {2, 500, 500, 1, 2}).Plain()},
        {"text longer than its record", WmfWriter().Record(0x0521, {200, 0x4141}).Plain()},
        {"enhanced header cut", EmfWriter().Bytes(100, 100).substr(0, 60)},
        {"enhanced record size not a multiple of 4", emfOddSize},
        {"enhanced point count forged", EmfWriter().Record(86, {0, 0, 0, 0, 0x40000000, 0}).Bytes(100, 100)},
        {"enhanced polygon counts disagree",
         EmfWriter().Record(91, {0, 0, 0, 0, 1, 3, 2, 0, 0, 0}).Bytes(100, 100)},
        {"enhanced handle forged", EmfWriter().Record(39, {0x7FFFFFFF, 0, 0, 0}).Bytes(100, 100)},
        {"enhanced text beyond the record",
         EmfWriter().Record(84, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1000, 76, 0, 0, 0, 0, 0, 0}).Bytes(100, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMetafile metafile;
        metafile.LoadFromBytes(good);
        // The refusal throws EMetafileError, and the good content loaded earlier must be gone.
        EXPECT_THROW(metafile.LoadFromBytes(c.bytes), EMetafileError);
        EXPECT_TRUE(metafile.Empty());
        EXPECT_EQ(metafile.Width(), 0);
    }
}

// A drawing beyond a few times its file's size, or beyond the absolute cap, is refused before it
// takes the memory and the time to draw; big pictures within both still load.
TEST(MetafileTest, DrawingsBeyondTheBudgetAreRefusedAsTooLarge)
{
    // Each line record is 10 bytes, so 200,000 lines make about 2,000,000 bytes that still load,
    // while a million cross the absolute cap; the modulo keeps the coordinates small.
    const auto lines = [](int count) {
        WmfWriter writer;
        for (int i = 0; i < count; ++i)
            writer.Record(0x0213, {i % 97, i % 89}); // META_LINETO
        return writer.Plain();
    };
    // 4000 records of 6 bytes each, about 24,000 bytes, where every record makes an object.
    WmfWriter palettes; // the smallest records that each make an object
    for (int i = 0; i < 4000; ++i)
        palettes.Record(0x00F7, {});
    const struct {
        const char* name;
        std::string bytes;
        bool tooLarge;
    } cases[] = {
        {"two hundred thousand lines", lines(200000), false},
        {"a million lines, beyond the absolute cap", lines(1000000), true},
        {"objects many times the file's size", palettes.Plain(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMetafile metafile;
        // The refusal uses EMetafileTooLarge specifically and still leaves the metafile empty.
        if (c.tooLarge) {
            EXPECT_THROW(metafile.LoadFromBytes(c.bytes), platform::EMetafileTooLarge);
            EXPECT_TRUE(metafile.Empty());
        } else {
            EXPECT_NO_THROW(metafile.LoadFromBytes(c.bytes));
            EXPECT_GT(metafile.Width(), 0);
        }
    }
}

// The two unknown records sit on either side of the fill, and the rectangle must still be drawn
// red.
TEST(MetafileTest, UnknownRecordsAreSkipped)
{
    const std::string bytes = WmfWriter()
                                  .Record(0x0626, {1, 2, 3})
                                  .RedFill()
                                  .Record(0x7777, {})
                                  .Rectangle(0, 0, 50, 50)
                                  .Placeable(0, 0, 100, 100, 96);
    EXPECT_TRUE(FilledExactly(PlayInto(bytes), QRect(0, 0, 100, 100), Red));
}

// Inputs that once crashed or hung the reader or the player.
TEST(MetafileTest, RegressionInputsLoadOrFailCleanly)
{
    // Every file in the folder is tried: a load that throws EMetafileError counts as a pass, and a
    // file that loads must also play. The image is never filled, because only getting through the
    // load and play is checked.
    const QDir folder(MIROVANE_SOURCE_DIR "/tests/platform/metafile-regressions");
    for (const QString& name : folder.entryList(QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        TMetafile metafile;
        try {
            metafile.LoadFromBytes(std::string_view(bytes.constData(), size_t(bytes.size())));
        } catch (const EMetafileError&) {
            continue;
        }
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        metafile.Play(painter, QRectF(0, 0, 64, 64));
    }
}

} // namespace
