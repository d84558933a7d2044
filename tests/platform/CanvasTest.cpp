/*
 * Tests TCanvas drawing onto a TBitmap. It covers filling with Windows 0x00BBGGRR colours, and
 * copying and stretching images under the SrcCopy, SrcAnd and SrcPaint copy modes. It also covers
 * copying part of an image, and measuring and drawing text whose point size is converted at 96
 * dpi. Fill sets pixels from a row-major list of 0xRRGGBB values and Colors reads them back in
 * that order, so each expectation lists pixels left to right, top row first.
 */
#include "platform/Canvas.h"

#include "platform/Bitmap.h"
#include "tests/common/BitmapColors.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

using platform::CopyMode;
using platform::TBitmap;
using platform::TCanvas;

namespace {

// A bitmap whose pixels are given row by row as 0xRRGGBB.
void Fill(TBitmap& bitmap, int width, int height, std::vector<uint32_t> colors)
{
    // colors must hold at least width * height values; each pixel gets an alpha of 0xFF so it is
    // opaque.
    bitmap.SetSize(width, height);
    for (int i = 0; i < width * height; ++i)
        bitmap.Image().setPixel(i % width, i / width, 0xFF000000 | colors[size_t(i)]);
}

using test::Colors;

} // namespace

TEST(Canvas, FillRectUsesWindowsColoursAndClips)
{
    TBitmap target;
    target.SetSize(3, 2);
    // The rectangle spans x 1 to 10 and y -5 to 0, so clipped to the 3 x 2 target it covers pixels
    // 1 and 2 of the top row; 0x0000FF in BBGGRR order reads back as 0xFF0000.
    target.Canvas().FillRect(QRect(1, -5, 10, 6), 0x0000FF); // 0x00BBGGRR: red
    EXPECT_EQ(Colors(target),
              (std::vector<uint32_t>{0xFFFFFF, 0xFF0000, 0xFF0000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}));
}

TEST(Canvas, CopiesCombinePixelsByCopyMode)
{
    // AND and OR of these values differ from both operands; for example d0 & s0 is 0x0000F0 and d0
    // | s0 is 0x0FFFF0.
    const uint32_t d0 = 0x00F0F0, d1 = 0x123456, s0 = 0x0F0FF0, s1 = 0xF00F00;
    struct Case {
        CopyMode mode;
        uint32_t first, second;
    };
    for (const Case c : {Case{CopyMode::SrcCopy, s0, s1}, Case{CopyMode::SrcAnd, d0 & s0, d1 & s1},
                         Case{CopyMode::SrcPaint, d0 | s0, d1 | s1}}) {
        TBitmap source;
        Fill(source, 2, 1, {s0, s1});
        TBitmap target;
        Fill(target, 3, 1, {0xABCDEF, d0, d1});
        target.Canvas().copyMode = c.mode;
        // Drawing at x 1 leaves the first target pixel untouched and combines the two source
        // pixels with target pixels 1 and 2.
        target.Canvas().Draw(1, 0, source);
        EXPECT_EQ(Colors(target), (std::vector<uint32_t>{0xABCDEF, c.first, c.second}));

        // Stretched to twice the size, every source pixel covers a 2 x 2 block.
        Fill(target, 4, 2, {d0, d0, d1, d1, d0, d0, d1, d1});
        // The mode is set again after refilling, so the stretched case does not depend on whether
        // the canvas kept it.
        target.Canvas().copyMode = c.mode;
        target.Canvas().StretchDraw(QRect(0, 0, 4, 2), source);
        EXPECT_EQ(Colors(target), (std::vector<uint32_t>{c.first, c.first, c.second, c.second, c.first,
                                                         c.first, c.second, c.second}));
    }
}

TEST(Canvas, MaskThenImageLetsTheBackgroundThrough)
{
    const uint32_t background = 0x336699, picture = 0xCC2211;
    TBitmap mask;
    Fill(mask, 2, 1, {0x000000, 0xFFFFFF}); // black where the image shows
    TBitmap image;
    Fill(image, 2, 1, {picture, 0x000000}); // black where it is transparent
    TBitmap target;
    Fill(target, 2, 1, {background, background});
    TCanvas& canvas = target.Canvas();
    // ANDing with the mask keeps the background where the mask is white and clears it to black
    // where the image shows; ORing the image then paints the picture into the cleared pixel and
    // adds nothing where the image is black.
    canvas.copyMode = CopyMode::SrcAnd;
    canvas.Draw(0, 0, mask);
    canvas.copyMode = CopyMode::SrcPaint;
    canvas.Draw(0, 0, image);
    EXPECT_EQ(Colors(target), (std::vector<uint32_t>{picture, background}));
}

TEST(Canvas, CopyRectTakesPartOfAnImageAndClips)
{
    TBitmap source;
    Fill(source, 3, 1, {1, 2, 3});
    TBitmap target;
    Fill(target, 3, 1, {9, 9, 9});
    // The destination starts at x -1, so the first copied pixel, source value 2, is clipped and
    // only value 3 lands at x 0.
    target.Canvas().CopyRect(QRect(-1, 0, 2, 1), source.Image(), QRect(1, 0, 2, 1));
    EXPECT_EQ(Colors(target), (std::vector<uint32_t>{3, 9, 9}));
}

TEST(Canvas, FontPointsBecomePixelsAt96Dpi)
{
    TBitmap target;
    target.SetSize(10, 10);
    TCanvas& canvas = target.Canvas();
    canvas.font.name = "Arial";
    // At 96 dpi a point is 4/3 pixel, rounded: 10 points give 13.33, so 13; 14 give 18.67, so 19;
    // 36 give exactly 48.
    for (const auto& [points, pixels] :
         {std::pair{10, 13}, std::pair{12, 16}, std::pair{14, 19}, std::pair{36, 48}}) {
        canvas.font.size = points;
        QFont expected("Arial");
        expected.setPixelSize(pixels);
        const QFontMetrics metrics(expected);
        // Text height is compared with ascent plus descent of the pixel-sized font, without
        // leading.
        EXPECT_EQ(canvas.TextHeight("T"), metrics.ascent() + metrics.descent()) << points << " points";
        EXPECT_EQ(canvas.TextWidth("Wide words"), metrics.horizontalAdvance("Wide words"))
            << points << " points";
    }
    EXPECT_EQ(canvas.TextWidth(""), 0);
}

TEST(Canvas, TextCellIsFilledOnlyWhenOpaque)
{
    for (const bool transparent : {true, false}) {
        TBitmap target;
        target.SetSize(60, 40);
        TCanvas& canvas = target.Canvas();
        canvas.font.size = 14;
        // Colours are 0x00BBGGRR, so the font is red and the background blue; the text is two
        // spaces, so only the cell background can change pixels.
        canvas.font.color = 0x0000FF;
        canvas.transparentText = transparent;
        canvas.textBackground = 0xFF0000; // blue
        canvas.TextOut(5, 3, "  ");
        const QRect cell(5, 3, canvas.TextWidth("  "), canvas.TextHeight("  "));
        int blue = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                const uint32_t pixel = target.Image().pixel(x, y) & 0xFFFFFF;
                if (pixel == 0x0000FF)
                    ++blue;
                else
                    EXPECT_EQ(pixel, 0xFFFFFFu) << x << "," << y;
            }
        // Opaque text fills exactly its cell, TextWidth by TextHeight, with the background;
        // transparent spaces change nothing.
        EXPECT_EQ(blue, transparent ? 0 : cell.width() * cell.height());
    }
}

TEST(Canvas, TextIsDrawnInItsColourInsideItsCell)
{
    TBitmap target;
    target.SetSize(80, 50);
    TCanvas& canvas = target.Canvas();
    canvas.font.size = 20;
    canvas.font.bold = true;
    canvas.font.color = 0x0000FF;
    canvas.TextOut(10, 5, "W");
    // Glyphs may overhang their advance by a pixel or two, as they do on Windows.
    const QRect cell = QRect(10, 5, canvas.TextWidth("W"), canvas.TextHeight("W")).adjusted(-2, 0, 2, 0);
    int red = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 80; ++x) {
            const uint32_t pixel = target.Image().pixel(x, y) & 0xFFFFFF;
            if (pixel == 0xFF0000)
                ++red;
            if (pixel != 0xFFFFFF) {
                EXPECT_TRUE(cell.contains(x, y)) << x << "," << y;
            }
        }
    // More than 20 pixels in the font colour, read back as 0xFF0000, show the glyph itself is
    // drawn.
    EXPECT_GT(red, 20);
}
