/*
 * Draws the small speed-button pictures into transparent pixmaps with QPainter, or takes them from
 * the current style's standard icons. Each drawn picture starts from Blank, paints with a painter
 * of its own and wraps the pixmap in a QIcon. The letter pictures share LetterIcon, which only
 * varies the character, font family, colour and size.
 */
#include "ui/ConfigIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace ui {

namespace {

constexpr int IconSize = 16;

// Starts transparent, so only the painted pixels cover the button face.
QPixmap Blank(int size = IconSize)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// One bold character that fills the icon.
QIcon LetterIcon(const char* letter, const char* family, const QColor& colour, int size)
{
    QPixmap pixmap = Blank(size);
    QPainter painter(&pixmap);
    QFont font(QString::fromLatin1(family));
    // The font's pixel size is two under the pixmap's, so the glyph fits within it.
    font.setPixelSize(size - 2);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromLatin1(letter));
    return QIcon(pixmap);
}

} // namespace

QIcon AlignmentIcon(int position)
{
    QPixmap pixmap = Blank();
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 1));
    const int widths[] = {14, 9, 14, 9};
    for (int line = 0; line < 4; ++line) {
        const int width = widths[line];
        // Position 0 starts at x 1, position 1 centres the line, and any other value ends it at x
        // 14. For a 9-pixel line, centred gives (16 - 9) / 2 = 3, drawn from 3 to 11; right gives
        // 16 - 1 - 9 = 6, drawn from 6 to 14.
        const int left = position == 0 ? 1 : position == 1 ? (IconSize - width) / 2 : IconSize - 1 - width;
        // Four lines at y 3, 6, 9 and 12, alternating long and short.
        painter.drawLine(left, 3 + 3 * line, left + width - 1, 3 + 3 * line);
    }
    return QIcon(pixmap);
}

QIcon FontIcon()
{
    return LetterIcon("A", "Times New Roman", Qt::black, IconSize);
}

QIcon HelpIcon()
{
    // Drawn at 24 pixels, not at IconSize.
    return LetterIcon("?", "Arial", Qt::red, 24);
}

QIcon ColourIcon()
{
    QPixmap pixmap = Blank();
    QPainter painter(&pixmap);
    const QColor colours[] = {Qt::red, Qt::yellow, Qt::blue, Qt::green};
    for (int square = 0; square < 4; ++square)
        painter.fillRect(QRect(1 + 7 * (square % 2), 1 + 7 * (square / 2), 7, 7), colours[square]);
    painter.setPen(Qt::black);
    // A one-pixel pen draws the outline over pixels 1 to 14, framing the block the squares fill.
    painter.drawRect(1, 1, 13, 13);
    return QIcon(pixmap);
}

QIcon TextFileIcon(const QStyle& style)
{
    return style.standardIcon(QStyle::SP_FileIcon);
}

QIcon DesignerIcon(const QStyle& style)
{
    return style.standardIcon(QStyle::SP_DesktopIcon);
}

} // namespace ui
