/*
 * Draws a whole screen into a screen-sized bitmap in a fixed order: a white fill, then the
 * background (a solid colour or a tiled picture), then a natural-size main bitmap, the top and
 * bottom messages, a main picture fitted into the band between the messages, and last the error
 * lines. Both messages are laid out before any fitted picture, because their heights decide the
 * free band. Masked bitmaps take two passes, AND with a .msk file found beside the image and then
 * OR with the image. RealizeScreenPalettes is called on its own and realises the main and
 * background palettes only on displays of 8 bits or fewer.
 */
#include "saver/compose/ScreenComposer.h"

#include "imaging/ImageLoading.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/DriveTable.h"
#include "platform/metafile/Metafile.h"
#include "saver/compose/MessageWrap.h"
#include "saver/compose/ScreenGeometry.h"
#include "settings/CodedValues.h"
#include "settings/ColorValue.h"
#include "settings/ScrnSavSettings.h"

#include <algorithm>
#include <vector>

namespace saver {

using platform::CopyMode;
using platform::TBitmap;
using platform::TCanvas;
using platform::TMetafile;
using settings::TScrnSavSettings;

namespace {

// Values are 0x00BBGGRR, so red is 0x0000FF and yellow is red plus green.
constexpr platform::ColorRef White = 0xFFFFFF;
constexpr platform::ColorRef Black = 0x000000;
constexpr platform::ColorRef Red = 0x0000FF;
constexpr platform::ColorRef Green = 0x00FF00;
constexpr platform::ColorRef Yellow = 0x00FFFF;

constexpr int KindSolid = settings::ImageKind::SolidColor;
constexpr int KindBuiltIn = settings::ImageKind::BuiltIn;
constexpr int KindMetafile = settings::ImageKind::MetafileFile;
constexpr int KindBitmap = settings::ImageKind::BitmapFile;

// Holds references into the settings, so a style must not outlive the TScrnSavSettings it was made
// from.
struct MessageStyle {
    const std::string& text;
    const std::string& font;
    int size;
    bool bold, italic, underline, strikeout;
    platform::ColorRef color;
    int position; // a settings::TextPosition
};

MessageStyle TopStyle(const TScrnSavSettings& s)
{
    // Yellow is used when the stored top colour text is not a colour number.
    return {s.TopMessage,
            s.TopFont,
            s.TopFontSize,
            s.TopFontBold != 0,
            s.TopFontItalic != 0,
            s.TopFontUnderline != 0,
            s.TopFontStrikeout != 0,
            settings::ColorValue(s.TopFontColor, Yellow),
            s.TopTextPos};
}

MessageStyle BottomStyle(const TScrnSavSettings& s)
{
    // Green is the fallback for a bottom colour that cannot be read.
    return {s.BottomMessage,
            s.BottomFont,
            s.BottomFontSize,
            s.BottomFontBold != 0,
            s.BottomFontItalic != 0,
            s.BottomFontUnderline != 0,
            s.BottomFontStrikeout != 0,
            settings::ColorValue(s.BottomFontColor, Green),
            s.BottomTextPos};
}

void SetFont(TCanvas& canvas, const MessageStyle& style)
{
    canvas.font = {style.font,   style.size,      style.color,    style.bold,
                   style.italic, style.underline, style.strikeout};
    // Messages are drawn without a background box, so the picture shows between the letters.
    canvas.transparentText = true;
}

int LineX(const TCanvas& canvas, const MessageStyle& style, const std::string& line, int screenWidth,
          int margin)
{
    // Any position other than Left or Right centres the line, including stored values outside the
    // three codes. A 300-pixel line on an 800-wide screen starts at 250 when centred, or at 480
    // when right-aligned with the 20-pixel margin.
    switch (style.position) {
    case settings::TextPosition::Left:
        return margin;
    case settings::TextPosition::Right:
        return screenWidth - canvas.TextWidth(line) - margin;
    default:
        return (screenWidth - canvas.TextWidth(line)) / 2;
    }
}

// Empty when there is no mask or it cannot be read.
void LoadMask(const std::string& imageName, TBitmap& mask)
{
    // A name of fewer than three characters has no ending to replace, so it gets no mask.
    if (imageName.size() < 3)
        return;
    const std::string maskName = imageName.substr(0, imageName.size() - 3) + "msk";
    const auto host = platform::ExistingHostPath(maskName);
    if (!host)
        return;
    // A mask that fails to load with any std::exception is cleared, so the image is then drawn
    // unmasked.
    try {
        // The mask's format is taken from the file's signature, not its name. Any other signature
        // leaves the mask empty.
        switch (imaging::DetectFileSignature(maskName)) {
        case imaging::SignatureBitmap:
            mask.LoadFromFile(*host);
            break;
        case imaging::SignatureGif:
            imaging::LoadGifFile(maskName, mask);
            break;
        default:
            break;
        }
    } catch (const std::exception&) {
        mask.Clear();
    }
}

// Stacks the error lines from the top in the order image, background, sound. Each line is pushed
// down only by the lines present above it, so a sound error with no other errors sits at y 0.
void DrawErrorLines(TCanvas& canvas, const TScrnSavSettings& s)
{
    canvas.font = {"MS Sans Serif", 14, Black, true, false, false, false};
    canvas.transparentText = false;
    // Text on opaque black stays readable over any picture. Transparency is switched back on at
    // the end for text drawn later.
    canvas.textBackground = Black;
    // e is one line step: the font height plus a 5-pixel gap.
    const int e = canvas.TextHeight("T") + 5;
    auto line = [&](const std::string& text, platform::ColorRef color, int y) {
        if (text.empty())
            return;
        canvas.font.color = color;
        // The appended space extends the black box one space past the last character.
        canvas.TextOut(0, y, text + " ");
    };
    const int imageShift = s.ImageErrorLine.empty() ? 0 : e;
    const int backgroundShift = s.BackgroundErrorLine.empty() ? 0 : e;
    line(s.SoundErrorLine, Yellow, imageShift + backgroundShift);
    line(s.BackgroundErrorLine, Green, imageShift);
    line(s.ImageErrorLine, Red, 0);
    canvas.transparentText = true;
}

void RealizeInFront(TCanvas& canvas, platform::LogPalette palette)
{
    // The previous palette is selected back after realising, so the canvas keeps its own palette.
    // The false argument realises this one as the foreground palette.
    const platform::LogPalette previous = platform::SelectPalette(canvas, palette, false);
    platform::RealizePalette(canvas);
    platform::SelectPalette(canvas, previous, false);
}

void RealizeBehind(TCanvas& canvas, platform::LogPalette palette)
{
    // The true argument realises the palette in the background, behind whatever foreground palette
    // is already realised.
    const platform::LogPalette previous = platform::SelectPalette(canvas, palette, true);
    platform::RealizePalette(canvas);
    platform::SelectPalette(canvas, previous, true);
}

} // namespace

void DrawMaskedBitmap(TCanvas& canvas, const TBitmap& image, const std::string& imageName, const QRect& rect,
                      bool stretch)
{
    TBitmap mask;
    LoadMask(imageName, mask);
    auto draw = [&](const TBitmap& bitmap) {
        if (stretch)
            canvas.StretchDraw(rect, bitmap);
        else
            canvas.Draw(rect.left(), rect.top(), bitmap);
    };
    // With no mask, the image is copied with the caller's current copy mode.
    if (mask.Empty()) {
        draw(image);
        return;
    }
    // ANDing the mask keeps the destination where the mask is white and blackens it where the mask
    // is black. ORing the image then paints into the blackened area, which only works if the image
    // is black where its mask is white.
    canvas.copyMode = CopyMode::SrcAnd;
    draw(mask);
    canvas.copyMode = CopyMode::SrcPaint;
    draw(image);
    // Restores SrcCopy, which later drawing on this canvas expects.
    canvas.copyMode = CopyMode::SrcCopy;
}

void TileGraphic(TCanvas& canvas, const TBitmap& bitmap, const TMetafile& metafile, int areaWidth, int kind,
                 int areaHeight)
{
    const bool isMetafile = kind == KindMetafile;
    const int width = isMetafile ? metafile.Width() : bitmap.Width();
    const int height = isMetafile ? metafile.Height() : bitmap.Height();
    // A zero-sized graphic or area draws nothing, and this also keeps the divisions below away
    // from zero.
    if (areaWidth < 1 || areaHeight < 1 || width <= 0 || height <= 0)
        return;
    // Ceiling division adds a clipped last column and row, so 100-pixel tiles across 1024 pixels
    // give 11 columns.
    const int columns = (areaWidth + width - 1) / width;
    const int rows = (areaHeight + height - 1) / height;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // A metafile is played into each cell at its own size, because it has no pixels to
            // copy.
            if (isMetafile)
                canvas.StretchDraw(QRect(c * width, r * height, width, height), metafile);
            else
                canvas.Draw(c * width, r * height, bitmap);
        }
    }
}

void ComposeScreen(TBitmap& target, const TBitmap& backgroundBitmap, const TBitmap& mainBitmap,
                   const TScrnSavSettings& s, const TMetafile& mainMetafile,
                   const TMetafile& backgroundMetafile)
{
    // The sizes come from the target bitmap, so a smaller target lays out a smaller screen.
    const int sw = target.Width();
    const int sh = target.Height();
    const int margin = ScreenMargin(sw);
    TCanvas& canvas = target.Canvas();
    canvas.copyMode = CopyMode::SrcCopy;

    // The white stays visible only when the background kind is none or unknown. A solid or tiled
    // background covers it.
    canvas.FillRect(QRect(0, 0, sw, sh), White);
    switch (s.BackgroundFileType) {
    case KindSolid:
        canvas.FillRect(QRect(0, 0, sw, sh), settings::ColorValue(s.BackgroundColor, White));
        break;
    case KindBuiltIn:
    // A built-in background is tiled from backgroundBitmap, exactly like a bitmap file.
    case KindBitmap:
        TileGraphic(canvas, backgroundBitmap, backgroundMetafile, sw, KindBitmap, sh);
        break;
    case KindMetafile:
        TileGraphic(canvas, backgroundBitmap, backgroundMetafile, sw, KindMetafile, sh);
        break;
    default:
        break;
    }

    const bool mainIsBitmap = s.FileType == KindBitmap;
    // A bitmap larger than the screen in either direction is fitted later even when SizeBitmap is
    // off.
    const bool oversized = mainIsBitmap && (mainBitmap.Width() > sw || mainBitmap.Height() > sh);
    // A natural-size bitmap goes under the messages, so text is drawn over it. Fitted pictures are
    // drawn after the messages and stay out of their space.
    if (mainIsBitmap && !s.SizeBitmap && !oversized) {
        const int w = mainBitmap.Width(), h = mainBitmap.Height();
        const int x = w < sw ? (sw - w) / 2 : 0;
        const int y = h < sh ? (sh - h) / 2 : 0;
        DrawMaskedBitmap(canvas, mainBitmap, s.MainImageName, QRect(x, y, w, h), false);
    }

    // A message that runs past the bottom of the screen ends the whole composition, not only its
    // own lines: the image and the error lines are then left out on purpose, so that screens made
    // with such messages keep looking as they always have.
    std::vector<std::string> lines;
    // With no top message, the free band starts at the margin.
    int freeTop = margin;
    const MessageStyle top = TopStyle(s);
    if (!top.text.empty()) {
        SetFont(canvas, top);
        // Lines may be the screen width less both margins: 760 pixels on an 800-wide screen.
        const int n = WrapMessage(sw - 2 * margin, canvas, lines, top.text);
        const int h = canvas.TextHeight("T");
        // d, a twelfth of the line height, moves every line down: 2 pixels for a 24-pixel font.
        const int d = h / 12;
        for (int i = 0; i < n; ++i) {
            canvas.TextOut(LineX(canvas, top, lines[i], sw, margin), i * h + d, lines[i]);
            // The check follows TextOut, so the line that crosses the bottom is still drawn before
            // the early return.
            if ((i + 1) * h > sh)
                return;
        }
        // The band starts a margin below the last line: 3 lines of 24 pixels give 72 + 2 + 20 =
        // 94.
        freeTop = n * h + d + margin;
    }

    int freeBottom = sh - margin;
    const MessageStyle bottom = BottomStyle(s);
    if (!bottom.text.empty()) {
        SetFont(canvas, bottom);
        const int n = WrapMessage(sw - 2 * margin, canvas, lines, bottom.text);
        const int h = canvas.TextHeight("T");
        const int d = h / 12;
        // The block is raised by n lines of h + d plus the margin. For 2 lines of 24 pixels on a
        // 600-pixel screen, y0 = 600 - 52 - 20 = 528, and the lines are drawn at 530 and 554.
        const int y0 = sh - (n * h + n * d) - margin;
        for (int i = 0; i < n; ++i) {
            canvas.TextOut(LineX(canvas, bottom, lines[i], sw, margin), y0 + i * h + d, lines[i]);
            if (y0 + (i + 1) * h > sh)
                return;
        }
        // The band ends where the bottom block starts. Without a bottom message, it ends one
        // margin above the screen's bottom.
        freeBottom = y0;
    }

    // A band squeezed to nothing by long messages holds no image.
    const int bandHeight = std::max(0, freeBottom - freeTop);
    // Built-in and metafile main pictures are always played from mainMetafile and fitted to the
    // band, whether that enlarges or reduces them.
    if (s.FileType == KindBuiltIn || s.FileType == KindMetafile) {
        // FitRect centres the picture within the band's height, and Offset then moves it below the
        // top message.
        const TRect r =
            FitRect(sw, bandHeight, mainMetafile.Width(), mainMetafile.Height()).Offset(0, freeTop);
        // A zero band or a zero-sized metafile gives an empty rectangle, so nothing is drawn.
        if (!r.IsEmpty())
            canvas.StretchDraw(r.ToQRect(), mainMetafile);
    } else if (mainIsBitmap && (s.SizeBitmap || oversized)) {
        // With no message at all, the bitmap is fitted to the whole screen, margins included. With
        // any message, it is fitted to the band.
        const bool anyMessage = !top.text.empty() || !bottom.text.empty();
        const TRect r =
            anyMessage ? FitRect(sw, bandHeight, mainBitmap.Width(), mainBitmap.Height()).Offset(0, freeTop)
                       : FitRect(sw, sh, mainBitmap.Width(), mainBitmap.Height());
        if (!r.IsEmpty())
            DrawMaskedBitmap(canvas, mainBitmap, s.MainImageName, r.ToQRect(), true);
    }

    // The error lines come last, so no picture or message covers them.
    DrawErrorLines(canvas, s);
}

void RealizeScreenPalettes(TCanvas& canvas, platform::LogPalette mainPalette,
                           platform::LogPalette backgroundPalette, const TScrnSavSettings& s)
{
    // Deeper displays need no palette, so nothing is selected on them.
    if (platform::ScreenBitsPerPixel() > 8)
        return;
    const bool mainBitmap = s.FileType == KindBitmap;
    const bool tiledBackground = s.BackgroundFileType == KindBuiltIn || s.BackgroundFileType == KindBitmap;
    // When both pictures use palettes, the main palette is realised in front and the background
    // palette behind it, so the main picture's colours take priority.
    if (mainBitmap && tiledBackground) {
        RealizeInFront(canvas, mainPalette);
        RealizeBehind(canvas, mainPalette);
        RealizeBehind(canvas, backgroundPalette);
    } else if (tiledBackground) {
        RealizeInFront(canvas, backgroundPalette);
        RealizeBehind(canvas, backgroundPalette);
    } else if (mainBitmap) {
        RealizeInFront(canvas, mainPalette);
        RealizeBehind(canvas, mainPalette);
    }
}

} // namespace saver
