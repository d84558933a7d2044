/*
 * Checks how TDrawingObjects composes a screen from settings and loaded pictures, and how
 * RealizeScreenPalettes orders its palette calls. Each test builds a Screen of a given size,
 * assigns bitmaps or a metafile to its fields, adjusts BlankScreen settings, composes, and
 * inspects pixels, often through InkBox, the bounding box of pixels that differ from white.
 * SolidMetafile builds a metafile in memory so the metafile path needs no file.
 */
#include "saver/compose/ScreenComposer.h"

#include "saver/compose/DrawingObjects.h"

#include "imaging/PictureBuffer.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Palette.h"
#include "platform/metafile/Metafile.h"
#include "settings/ScrnSavSettings.h"
#include "tests/common/TempDir.h"

#include <QImage>
#include <gtest/gtest.h>
#include <optional>

using platform::TBitmap;
using platform::TMetafile;
using settings::TScrnSavSettings;

namespace {

constexpr QRgb White = 0xFFFFFFFF;

// A placeable metafile, 96 units per inch, filled with one colour (0x00BBGGRR).
std::string SolidMetafile(int width, int height, uint32_t color)
{
    // Appends the low 16 bits of v as two bytes, low byte first.
    auto put16 = [](std::string& out, int v) {
        out += char(v & 0xFF);
        out += char((v >> 8) & 0xFF);
    };
    // The colour is split into its low and high 16-bit words in the brush record.
    const std::vector<std::vector<int>> records = {
        {0x02FC, 0, int(color & 0xFFFF), int(color >> 16), 0}, // solid brush
        {0x012D, 0},                                           // select it
        {0x02FA, 5, 0, 0, 0, 0},                               // null pen
        {0x012D, 1},                                           // select it
        {0x041B, height, width, 0, 0},                         // rectangle
        {0x0000},                                              // end
    };
    std::string body;
    for (const auto& record : records) {
        // A record's size in 16-bit words counts the two words of the size itself plus its
        // function and parameters: the rectangle record is 5 + 2 = 7 words.
        const int words = int(record.size()) + 2;
        put16(body, words), put16(body, 0);
        for (int word : record)
            put16(body, word);
    }
    std::string out;
    for (int word : {0xCDD7, 0x9AC6, 0, 0, 0, width, height, 96, 0, 0, 0})
        put16(out, word);
    for (int word : {1, 9, 0x0300})
        put16(out, word);
    // total is the nine words written below plus the body in words, stored low half first. For the
    // six records above, 7 + 4 + 8 + 4 + 7 + 3 = 33 body words, so total is 42.
    const int total = 9 + int(body.size()) / 2;
    for (int word : {total & 0xFFFF, total >> 16, 2, 8, 0, 0})
        put16(out, word);
    return out + body;
}

// Settings of a screen with nothing on it: no background, no image, no messages.
TScrnSavSettings BlankScreen()
{
    TScrnSavSettings s;
    // Red top and blue bottom text let tests tell the two messages apart by colour.
    s.TopFont = s.BottomFont = "Arial";
    s.TopFontSize = s.BottomFontSize = 42;
    s.TopFontColor = "255";         // red
    s.BottomFontColor = "16711680"; // blue
    return s;
}

// The drawing objects of a screen, whose composition a test looks at.
struct Screen : saver::TDrawingObjects {
    using TDrawingObjects::TDrawingObjects;
    const QImage& Compose(const TScrnSavSettings& s)
    {
        TDrawingObjects::Compose(s);
        return Composition.Image();
    }
};

// Bounding box of the pixels that are not `background`, if any.
std::optional<QRect> InkBox(const QImage& image, QRgb background = White)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is forced to opaque first, so a pixel that differs from background only in
            // alpha is not ink.
            if ((row[x] | 0xFF000000) != background) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return std::nullopt;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage Solid(int width, int height, QRgb color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

TEST(ComposeScreen, MarginFollowsTheDisplayWidth)
{
    struct Case {
        int width, margin;
    } cases[] = {{800, 20}, {1000, 15}, {1024, 25}};
    for (const Case& c : cases) {
        for (int position : {0, 2}) {
            Screen screen(c.width, 600);
            TScrnSavSettings s = BlankScreen();
            s.TopMessage = "Hello";
            s.TopTextPos = position;
            const auto ink = InkBox(screen.Compose(s));
            ASSERT_TRUE(ink) << c.width;
            if (position == 0) {
                EXPECT_GE(ink->left(), c.margin) << c.width;
                EXPECT_LE(ink->left(), c.margin + 4) << c.width;
            } else {
                EXPECT_LE(ink->right(), c.width - c.margin - 1) << c.width;
                EXPECT_GE(ink->right(), c.width - c.margin - 6) << c.width;
            }
        }
    }
}

TEST(ComposeScreen, NaturalSizeBitmapIsCentredAndSizedBitmapFillsTheWidth)
{
    struct Case {
        bool sizeBitmap;
        QRect expected;
    } cases[] = {{false, QRect(250, 200, 300, 200)}, {true, QRect(QPoint(0, 33), QPoint(799, 566))}};
    for (const Case& c : cases) {
        Screen screen(800, 600);
        screen.MainBitmap.Assign(Solid(300, 200, 0xFF0000FF));
        TScrnSavSettings s = BlankScreen();
        s.FileType = 6;
        s.SizeBitmap = c.sizeBitmap;
        EXPECT_EQ(InkBox(screen.Compose(s)), c.expected) << c.sizeBitmap;
    }
}

TEST(ComposeScreen, MessagesAreDrawnOverANaturalSizeBitmap)
{
    Screen screen(800, 600);
    screen.MainBitmap.Assign(Solid(800, 600, 0xFF00FF00));
    TScrnSavSettings s = BlankScreen();
    s.FileType = 6;
    s.TopMessage = "HHHH";
    const QImage& image = screen.Compose(s);
    int red = 0;
    for (int x = 0; x < 800; ++x)
        red += qRed(image.pixel(x, 35)) > 200 && qGreen(image.pixel(x, 35)) < 60;
    EXPECT_GT(red, 10);
}

TEST(ComposeScreen, OversizedBitmapIsFittedEvenWithoutSizeBitmap)
{
    Screen screen(800, 600);
    screen.MainBitmap.Assign(Solid(1600, 600, 0xFF0000FF));
    TScrnSavSettings s = BlankScreen();
    s.FileType = 6;
    // 1600 by 600 is halved to 800 by 300 and centred: rows 150 to 449.
    EXPECT_EQ(InkBox(screen.Compose(s)), QRect(QPoint(0, 150), QPoint(799, 449)));
}

// The engine keeps a picture larger than the screen only at imaging::KeptSize. It must still be
// fitted, with and without messages and "Size Bitmap", into the same box give or take the one
// pixel that rounding its proportions may cost.
TEST(ComposeScreen, PictureKeptForTheScreenIsFittedAsTheWholeOne)
{
    // Sizes just over the screen in one direction (801 wide, 601 high), far larger, and exactly
    // the screen size probe the edges of the reduction.
    const QSize sizes[] = {{1600, 600}, {700, 900},   {6000, 4000}, {801, 10},
                           {10, 601},   {4001, 2999}, {800, 600}};
    for (const QSize whole : sizes) {
        const QSize kept = imaging::KeptSize(whole, {800, 600});
        for (bool messages : {false, true}) {
            for (uint8_t sizeBitmap : {0, 1}) {
                SCOPED_TRACE(testing::Message()
                             << whole.width() << "x" << whole.height() << " kept " << kept.width() << "x"
                             << kept.height() << (messages ? " with messages" : "") << " size bitmap "
                             << int(sizeBitmap));
                TScrnSavSettings s = BlankScreen();
                s.FileType = 6;
                s.SizeBitmap = sizeBitmap;
                if (messages)
                    s.TopMessage = s.BottomMessage = "Hello";
                Screen full(800, 600), reduced(800, 600);
                full.MainBitmap.Assign(Solid(whole.width(), whole.height(), 0xFF00FF00));
                reduced.MainBitmap.Assign(Solid(kept.width(), kept.height(), 0xFF00FF00));
                const auto wholeBox = InkBox(full.Compose(s));
                const auto keptBox = InkBox(reduced.Compose(s));
                ASSERT_TRUE(wholeBox && keptBox);
                EXPECT_LE(std::abs(keptBox->left() - wholeBox->left()), 1);
                EXPECT_LE(std::abs(keptBox->top() - wholeBox->top()), 1);
                EXPECT_LE(std::abs(keptBox->right() - wholeBox->right()), 1);
                EXPECT_LE(std::abs(keptBox->bottom() - wholeBox->bottom()), 1);
            }
        }
    }
}

TEST(ComposeScreen, MetafileIsFittedIntoTheBandBetweenTheMessages)
{
    for (bool messages : {false, true}) {
        Screen screen(800, 600);
        screen.MainMetafile.LoadFromBytes(SolidMetafile(100, 100, 0xFF0000));
        TScrnSavSettings s = BlankScreen();
        s.FileType = 4;
        s.TopMessage = messages ? "Top" : "";
        s.BottomMessage = messages ? "Bottom" : "";
        const QImage& image = screen.Compose(s);
        // Scan the middle column for the blue band.
        int first = -1, last = -1;
        for (int y = 0; y < 600; ++y) {
            // The metafile's 0xFF0000 arrives as QRgb 0xFF0000FF, opaque blue.
            if (image.pixel(400, y) == 0xFF0000FF) {
                first = first < 0 ? y : first;
                last = y;
            }
        }
        if (!messages) {
            // Without messages the band fills rows 20 to 579, a 20-pixel margin above and below;
            // with messages it shrinks to lie between them yet stays over 300 rows tall.
            EXPECT_EQ(first, 20);
            EXPECT_EQ(last, 579);
        } else {
            EXPECT_GT(first, 60);
            EXPECT_LT(last, 540);
            EXPECT_GT(last - first, 300);
        }
    }
}

TEST(ComposeScreen, TilesTheBackgroundFromTheTopLeft)
{
    Screen screen(100, 50);
    QImage tile = Solid(30, 20, 0xFF00FF00);
    // A red pixel at the tile's top-left marks where each copy starts: with a 30 by 20 tile,
    // markers land wherever x % 30 and y % 20 are both 0, such as (30, 20), and copies at the
    // right and bottom edges are cut.
    tile.setPixel(0, 0, 0xFFFF0000);
    screen.BackgroundBitmap.Assign(tile);
    TScrnSavSettings s = BlankScreen();
    s.BackgroundFileType = 4;
    const QImage& image = screen.Compose(s);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(image.pixel(x, y), (x % 30 == 0 && y % 20 == 0) ? 0xFFFF0000 : 0xFF00FF00)
                << x << "," << y;
}

TEST(ComposeScreen, SolidBackgroundUsesTheBackgroundColour)
{
    Screen screen(64, 48);
    TScrnSavSettings s = BlankScreen();
    s.BackgroundFileType = 2;
    s.BackgroundColor = "16711680"; // 0x00FF0000: blue
    EXPECT_EQ(screen.Compose(s).pixel(10, 10), 0xFF0000FFu);
    // A colour that does not parse leaves the background white.
    s.BackgroundColor = "not a colour";
    EXPECT_EQ(screen.Compose(s).pixel(10, 10), White);
}

TEST(ComposeScreen, ErrorLinesStackRedGreenYellow)
{
    Screen screen(800, 600);
    TScrnSavSettings s = BlankScreen();
    s.ImageErrorLine = "IMAGE";
    s.BackgroundErrorLine = "BACKGROUND";
    s.SoundErrorLine = "SOUND";
    const QImage& image = screen.Compose(s);
    // Each line sits on its own opaque black band; the bands are e apart.
    std::vector<int> bandTops;
    bool inBand = false;
    // A row counts as band when any of its first 60 pixels is opaque black; a band starts where
    // such a row follows one that is not.
    for (int y = 0; y < 200; ++y) {
        bool black = false;
        for (int x = 0; x < 60 && !black; ++x)
            black = image.pixel(x, y) == 0xFF000000;
        if (black && !inBand)
            bandTops.push_back(y);
        inBand = black;
    }
    ASSERT_EQ(bandTops.size(), 3u);
    EXPECT_EQ(bandTops[0], 0);
    const int e = bandTops[1];
    EXPECT_EQ(bandTops[2], 2 * e);
    auto hasColour = [&](int top, QRgb colour) {
        for (int y = top; y < top + e; ++y)
            for (int x = 0; x < 200; ++x)
                if (image.pixel(x, y) == colour)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasColour(0, 0xFFFF0000));
    EXPECT_TRUE(hasColour(e, 0xFF00FF00));
    EXPECT_TRUE(hasColour(2 * e, 0xFFFFFF00));
}

TEST(ComposeScreen, TooLongTopMessageStopsTheComposition)
{
    Screen screen(300, 120);
    TScrnSavSettings s = BlankScreen();
    // Six lines at font size 42 are more than this 120-pixel-high screen takes.
    s.TopMessage = "one|two|three|four|five|six";
    s.ImageErrorLine = "ERROR";
    const QImage& image = screen.Compose(s);
    // The error line would put a black band at the top left; the composition stopped before it.
    EXPECT_NE(image.pixel(1, 1), 0xFF000000u);
}

TEST(ComposeScreen, MaskMakesTheImageTransparentWhereTheMaskIsWhite)
{
    test::TempDir dir;
    // Drive Q: maps onto the temporary directory, and the mask is found under the image's name
    // with .msk in place of .bmp.
    test::ScopedEnv drives("MIROVANE_DRIVES", "Q=" + dir.path().string());
    QImage mask = Solid(20, 10, 0xFF000000);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            mask.setPixel(x, y, White);
    ASSERT_TRUE(mask.save(QString::fromStdString((dir / "dog.msk").string()), "BMP"));

    Screen screen(40, 30);
    QImage image = Solid(20, 10, 0xFF0000FF);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            image.setPixel(x, y, 0xFF000000);
    screen.MainBitmap.Assign(image);
    screen.BackgroundBitmap.Assign(Solid(40, 30, 0xFF00FF00));
    TScrnSavSettings s = BlankScreen();
    s.FileType = 6;
    s.BackgroundFileType = 6;
    s.MainImageName = "Q:\\dog.bmp";
    const QImage& out = screen.Compose(s);
    EXPECT_EQ(out.pixel(12, 12), 0xFF0000FFu); // image shows where the mask is black
    EXPECT_EQ(out.pixel(25, 12), 0xFF00FF00u); // background shows through where it is white
}

TEST(RealizeScreenPalettes, RealisesInTheOrderOfTheImageKinds)
{
    using Kind = platform::PaletteEvent::Kind;
    // Only the addresses of these vectors matter: the observer tells the main from the background
    // palette by pointer.
    const std::vector<uint32_t> mainPalette{1}, backgroundPalette{2};
    // S = select (palette, background?), R = realise.
    auto trace = [&](int mainKind, int backgroundKind) {
        std::string out;
        platform::ScopedPaletteObserver observer([&](const platform::PaletteEvent& e) {
            if (e.kind == Kind::Realize)
                out += "R ";
            else
                out += std::string(e.palette == &mainPalette         ? "M"
                                   : e.palette == &backgroundPalette ? "B"
                                                                     : "-") +
                       (e.forceBackground ? "b " : "f ");
        });
        TBitmap target;
        target.SetSize(4, 4);
        TScrnSavSettings s;
        s.FileType = mainKind;
        s.BackgroundFileType = backgroundKind;
        saver::RealizeScreenPalettes(target.Canvas(), &mainPalette, &backgroundPalette, s);
        return out;
    };
    {
        test::ScopedEnv bpp("MIROVANE_DISPLAY_BPP", "8");
        // At 8 bits per pixel, each palette selection is realised and then followed by selecting
        // neither palette with the same flag; f or b tells whether forceBackground was set. Kinds
        // (6, 4) select the main palette with f then b, then the background palette with b; (4, 6)
        // and (6, 2) select only the background or only the main palette, each with f then b; (5,
        // 0) selects none.
        EXPECT_EQ(trace(6, 4), "Mf R -f Mb R -b Bb R -b ");
        EXPECT_EQ(trace(4, 6), "Bf R -f Bb R -b ");
        EXPECT_EQ(trace(6, 2), "Mf R -f Mb R -b ");
        EXPECT_EQ(trace(5, 0), "");
    }
    test::ScopedEnv bpp("MIROVANE_DISPLAY_BPP", "24");
    // At 24 bits per pixel no palette is selected or realised at all.
    EXPECT_EQ(trace(6, 4), "");
}
