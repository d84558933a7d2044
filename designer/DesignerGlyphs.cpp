/*
 * Draws the Screen Designer's button pictures with QPainter and returns each as a QIcon.
 * DesignerGlyph paints the chosen Glyph twice, on a 16x16 pixmap at device pixel ratio 1 and on a
 * 32x32 one at ratio 2, so the icon has an image for ordinary and for doubled displays. Draw picks
 * a helper for each glyph, and every helper works in the same 16-unit square with a one-unit black
 * pen, so the shapes line up across the buttons.
 */
#include "designer/DesignerGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace designer {

namespace {

// Every coordinate below is in this 16-unit square; at ratio 2 the same numbers land on twice as
// many pixels.
constexpr int Side = 16;

void DrawArrow(QPainter& painter, bool right)
{
    QPainterPath arrow;
    // The same path serves both directions by mirroring three x values: a right arrow has its head
    // from x 7 to the tip at 14 and its shaft from 2 to 7, and a left arrow has its head from 9 to
    // the tip at 2 and its shaft from 14 to 9.
    const qreal tip = right ? 14 : 2, base = right ? 7 : 9, tail = right ? 2 : 14;
    arrow.moveTo(tip, 8);
    arrow.lineTo(base, 2);
    arrow.lineTo(base, 5.5);
    arrow.lineTo(tail, 5.5);
    arrow.lineTo(tail, 10.5);
    arrow.lineTo(base, 10.5);
    arrow.lineTo(base, 14);
    arrow.closeSubpath();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(0xF0, 0xC8, 0x90));
    painter.drawPath(arrow);
}

void DrawTrashCan(QPainter& painter)
{
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(0xB0, 0xB0, 0xB0));
    // The half-unit coordinates put the one-unit outlines on pixel centres.
    painter.drawRect(QRectF(3.5, 4.5, 9, 10));
    painter.drawLine(QPointF(1.5, 3.5), QPointF(14.5, 3.5));
    painter.drawRect(QRectF(6.5, 1.5, 3, 2));
    for (qreal x : {6.0, 8.0, 10.0})
        painter.drawLine(QPointF(x, 6.5), QPointF(x, 12.5));
}

void DrawSpeaker(QPainter& painter)
{
    QPainterPath cone;
    cone.moveTo(2, 6);
    cone.lineTo(5, 6);
    cone.lineTo(9, 2);
    cone.lineTo(9, 14);
    cone.lineTo(5, 10);
    cone.lineTo(2, 10);
    cone.closeSubpath();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::darkGray);
    painter.drawPath(cone);
    painter.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree: each arc starts at -60 degrees and sweeps 120, so
    // both waves open to the right of the cone.
    painter.drawArc(QRectF(7, 5, 5, 6), -60 * 16, 120 * 16);
    painter.drawArc(QRectF(6, 2, 9, 12), -60 * 16, 120 * 16);
}

void DrawLines(QPainter& painter, Qt::Alignment alignment)
{
    painter.setPen(QPen(Qt::black, 1));
    const int widths[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const int width = widths[i];
        const int left = alignment == Qt::AlignLeft    ? 2
                         : alignment == Qt::AlignRight ? 14 - width
                                                       : (Side - width) / 2;
        // The four lines sit at y 3, 6, 9 and 12.
        painter.drawLine(left, 3 + 3 * i, left + width - 1, 3 + 3 * i);
    }
}

void DrawFontSymbol(QPainter& painter)
{
    // QFont substitutes another family when this one is not installed, so the letter still draws.
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, Side, Side), Qt::AlignCenter, QStringLiteral("F"));
}

void DrawColourSymbol(QPainter& painter)
{
    const QColor colours[] = {Qt::red, Qt::yellow, Qt::green, Qt::blue};
    painter.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(colours[i]);
        // i % 2 picks the column and i / 2 the row of a 2x2 grid of 6-unit squares, so i = 3 puts
        // the blue square at (8.5, 8.5).
        painter.drawRect(QRectF(1.5 + 7 * (i % 2), 1.5 + 7 * (i / 2), 6, 6));
    }
}

void Draw(QPainter& painter, Glyph glyph)
{
    // Previous and Next share DrawArrow, which only needs to know the direction.
    switch (glyph) {
    case Glyph::Previous:
    case Glyph::Next:
        DrawArrow(painter, glyph == Glyph::Next);
        break;
    case Glyph::Delete:
        DrawTrashCan(painter);
        break;
    case Glyph::NewScreen:
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(2.5, 2.5, 11, 11));
        break;
    case Glyph::Speaker:
        DrawSpeaker(painter);
        break;
    case Glyph::AlignLeft:
        DrawLines(painter, Qt::AlignLeft);
        break;
    case Glyph::AlignCentre:
        DrawLines(painter, Qt::AlignHCenter);
        break;
    case Glyph::AlignRight:
        DrawLines(painter, Qt::AlignRight);
        break;
    case Glyph::Font:
        DrawFontSymbol(painter);
        break;
    case Glyph::Colour:
        DrawColourSymbol(painter);
        break;
    }
}

} // namespace

QIcon DesignerGlyph(Glyph glyph)
{
    QIcon icon;
    // Antialiasing is only turned on for the ratio-2 pixmap.
    for (int scale : {1, 2}) {
        QPixmap pixmap(Side * scale, Side * scale);
        pixmap.setDevicePixelRatio(scale);
        // A new QPixmap holds undefined pixels, so it is cleared to transparent before drawing.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing, scale > 1);
        Draw(painter, glyph);
        // The painter is ended before the pixmap is added, so the icon receives the finished
        // drawing.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace designer
