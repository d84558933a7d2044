#pragma once

#include <QColor>
#include <QRect>
#include <cstdint>
#include <string>

class QImage;

namespace platform {

class TBitmap;
class TMetafile;

// Windows colour value 0x00BBGGRR.
using ColorRef = uint32_t;

QColor ToQColor(ColorRef color);
ColorRef ToColorRef(const QColor& color);

// Raster operations of block copies.
enum class CopyMode : uint32_t { SrcCopy = 0x00CC0020, SrcAnd = 0x008800C6, SrcPaint = 0x00EE0086 };

struct TFont {
    std::string name = "Arial";
    int size = 10; // points; pixels are round(size * 96 / 72) as on a 96 dpi display
    ColorRef color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};

// Drawing onto a bitmap's image, in the manner of a GDI device context.
class TCanvas {
public:
    explicit TCanvas(QImage& target);

    TFont font;
    CopyMode copyMode = CopyMode::SrcCopy;
    bool transparentText = true; // false: text cells are filled with textBackground
    ColorRef textBackground = 0xFFFFFF;

    void FillRect(const QRect& rect, ColorRef color);
    // Copies with copyMode.
    void Draw(int x, int y, const TBitmap& bitmap);
    void StretchDraw(const QRect& rect, const TBitmap& bitmap);
    void StretchDraw(const QRect& rect, const TMetafile& metafile);
    void CopyRect(const QRect& dest, const QImage& source, const QRect& sourceRect);

    void TextOut(int x, int y, const std::string& text);
    // Advance width and extent height (ascent + descent) of `text` in the current font.
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;

    QImage& Target() { return *target_; }

private:
    QImage* target_;
};

} // namespace platform
