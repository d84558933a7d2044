/*
 * Shows the full-screen window's picture on one more monitor, fitted and centred, with black bars
 * around it. Placement fits the picture at device pixels and converts the result back to logical
 * ones, so ShowPart and paintEvent agree on where the picture lies. ShowPart maps a changed part
 * of the picture through that scale and asks Qt to repaint it. A key or a mouse press calls back
 * to end the saver.
 */
#include "saver/FrmMirror.h"

#include "saver/compose/ScreenGeometry.h"

#include <QPaintEvent>
#include <QPainter>

namespace saver {

TfrmMirror::TfrmMirror(const QImage& picture, const QRect& geometry, std::function<void()> onInput)
    : picture_(picture), onInput_(std::move(onInput))
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::X11BypassWindowManagerHint);
    // Each paint fills its whole region with bars or picture, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::BlankCursor);
    setGeometry(geometry);
}

// The picture fitted into the monitor, centred, in logical pixels.
QRectF TfrmMirror::Placement() const
{
    const qreal ratio = devicePixelRatioF();
    const TRect fitted =
        FitRect(int(width() * ratio), int(height() * ratio), picture_.width(), picture_.height());
    return QRectF(fitted.left / ratio, fitted.top / ratio, fitted.Width() / ratio, fitted.Height() / ratio);
}

void TfrmMirror::ShowPart(const QRect& pictureRect)
{
    const QRectF placed = Placement();
    if (picture_.isNull() || placed.isEmpty())
        return;
    const qreal sx = placed.width() / picture_.width();
    const qreal sy = placed.height() / picture_.height();
    // The one-pixel margin covers the rounding at scaled edges. At scale 0.5, a change at x 10,
    // width 5, maps to 5..7.5, which aligns to 5..8 and widens to 4..9.
    update(QRectF(placed.left() + pictureRect.x() * sx, placed.top() + pictureRect.y() * sy,
                  pictureRect.width() * sx, pictureRect.height() * sy)
               .toAlignedRect()
               .adjusted(-1, -1, 1, 1));
}

void TfrmMirror::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    const QRectF placed = Placement();
    QRegion bars(rect());
    // The bars are the window minus the picture's place, and only the part this paint asks for is
    // filled.
    bars -= placed.toAlignedRect();
    for (const QRect& bar : bars & event->region())
        painter.fillRect(bar, Qt::black);
    if (!picture_.isNull() && !placed.isEmpty())
        painter.drawImage(placed, picture_);
}

void TfrmMirror::keyPressEvent(QKeyEvent*)
{
    onInput_();
}

void TfrmMirror::mousePressEvent(QMouseEvent*)
{
    onInput_();
}

} // namespace saver
