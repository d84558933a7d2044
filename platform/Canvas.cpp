/*
 * Draws into a single QImage in the manner of a device context: fills, block copies, metafile
 * playback and text. Colours arrive as 0x00BBGGRR values and become QColor; the public font,
 * copyMode and text fields set how each later call draws. FillRect and plain same-size copies
 * write pixels directly, while other copies, metafiles and text go through a QPainter made for
 * that one call.
 */
#include "platform/Canvas.h"

#include "platform/Bitmap.h"
#include "platform/metafile/Metafile.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

// Red is the low byte, so 0x0000FF gives pure red; ToColorRef is the inverse and drops alpha.
QColor ToQColor(ColorRef color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

ColorRef ToColorRef(const QColor& color)
{
    return static_cast<ColorRef>(color.red()) | static_cast<ColorRef>(color.green()) << 8 |
           static_cast<ColorRef>(color.blue()) << 16;
}

namespace {

// SrcAnd and SrcPaint combine source and destination bitwise; SrcCopy replaces the destination.
QPainter::CompositionMode Composition(CopyMode mode)
{
    switch (mode) {
    case CopyMode::SrcAnd:
        return QPainter::RasterOp_SourceAndDestination;
    case CopyMode::SrcPaint:
        return QPainter::RasterOp_SourceOrDestination;
    case CopyMode::SrcCopy:
        break;
    }
    return QPainter::CompositionMode_Source;
}

// A 10-point font becomes round(13.33) = 13 pixels; tiny sizes are kept at 1 pixel at least.
QFont ToQFont(const TFont& font)
{
    QFont result(QString::fromStdString(font.name));
    // Points become pixels as on a 96 dpi display.
    result.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * 96.0 / 72.0))));
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikeout);
    return result;
}

} // namespace

TCanvas::TCanvas(QImage& target) : target_(&target) {}

// Writes QRgb words straight into the scan lines of the area clipped to the image; a rect wholly
// outside it does nothing.
void TCanvas::FillRect(const QRect& rect, ColorRef color)
{
    const QRect area = rect.intersected(target_->rect());
    if (area.isEmpty())
        return;
    const QRgb pixel = ToQColor(color).rgb();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(target_->scanLine(y)) + area.left();
        std::fill_n(row, area.width(), pixel);
    }
}

// Copies at the bitmap's own size, so it can take the direct copy path in CopyRect.
void TCanvas::Draw(int x, int y, const TBitmap& bitmap)
{
    if (bitmap.Empty())
        return;
    CopyRect(QRect(x, y, bitmap.Width(), bitmap.Height()), bitmap.Image(), bitmap.Image().rect());
}

void TCanvas::StretchDraw(const QRect& rect, const TBitmap& bitmap)
{
    if (bitmap.Empty())
        return;
    CopyRect(rect, bitmap.Image(), bitmap.Image().rect());
}

void TCanvas::StretchDraw(const QRect& rect, const TMetafile& metafile)
{
    if (metafile.Empty() || rect.isEmpty() || target_->isNull())
        return;
    QPainter painter(target_);
    metafile.Play(painter, QRectF(rect));
}

void TCanvas::CopyRect(const QRect& dest, const QImage& source, const QRect& sourceRect)
{
    if (dest.isEmpty() || sourceRect.isEmpty() || source.isNull() || target_->isNull())
        return;
    // The saver copies one cell per tick: plain same-size copies skip the painter.
    if (copyMode == CopyMode::SrcCopy && dest.size() == sourceRect.size() &&
        source.format() == target_->format() && source.rect().contains(sourceRect)) {
        // Only the destination is clipped, because the source rect was already checked to lie
        // inside the source; offset maps each destination pixel back to its source pixel.
        const QRect area = dest.intersected(target_->rect());
        if (area.isEmpty())
            return;
        const QPoint offset = sourceRect.topLeft() - dest.topLeft();
        const size_t bytes = size_t(area.width()) * sizeof(QRgb);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y + offset.y())) +
                               area.left() + offset.x();
            // memmove, since the source may be the target image itself with overlapping areas.
            std::memmove(reinterpret_cast<QRgb*>(target_->scanLine(y)) + area.left(), from, bytes);
        }
        return;
    }
    QPainter painter(target_);
    painter.setCompositionMode(Composition(copyMode));
    painter.drawImage(QRectF(dest), source, QRectF(sourceRect));
}

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    if (target_->isNull())
        return;
    const QFont qfont = ToQFont(font);
    const QFontMetrics metrics(qfont);
    const QString string = QString::fromUtf8(text);
    // The text cell's top is at y and the baseline at y plus the ascent; its width is the advance
    // width.
    const QRect cell(x, y, metrics.horizontalAdvance(string), metrics.ascent() + metrics.descent());
    QPainter painter(target_);
    if (!transparentText)
        painter.fillRect(cell, ToQColor(textBackground));
    painter.setFont(qfont);
    painter.setPen(ToQColor(font.color));
    painter.drawText(QPoint(x, y + metrics.ascent()), string);
}

int TCanvas::TextWidth(const std::string& text) const
{
    return QFontMetrics(ToQFont(font)).horizontalAdvance(QString::fromUtf8(text));
}

// A single line's extent height is that of its font, whatever the text.
int TCanvas::TextHeight(const std::string&) const
{
    const QFontMetrics metrics(ToQFont(font));
    return metrics.ascent() + metrics.descent();
}

} // namespace platform
