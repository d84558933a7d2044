#include "designer/FrmFullScreenView.h"

#include "platform/Canvas.h"
#include "platform/Screen.h"
#include "saver/compose/DrawingObjects.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

namespace designer {

namespace {

constexpr int GrabRetryMs = 50;

} // namespace

TfrmFullScreenView::TfrmFullScreenView(const saver::TDrawingObjects& drawing,
                                       const settings::TScrnSavSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint),
      drawing_(drawing), settings_(settings), screen_(drawing.Composition.Image())
{
    setObjectName(QStringLiteral("TfrmFullScreenView"));
    // Nothing is erased before the screen is drawn, so nothing flashes.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The composition is at the display's own pixels; the window is placed in logical ones.
    screen_.setDevicePixelRatio(platform::ScreenPixelRatio());
    // Placed and sized by itself: there may be no window manager to do it.
    const QSize size = platform::ScreenSize() / platform::ScreenPixelRatio();
    setGeometry(0, 0, size.width(), size.height());
}

void TfrmFullScreenView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    activateWindow();
    QTimer::singleShot(0, this, &TfrmFullScreenView::TakeInput);
}

// Without a window manager no one gives the window the keyboard, so it takes it; a window not
// yet on the screen cannot take it, so it tries again until it can.
void TfrmFullScreenView::TakeInput()
{
    QWindow* window = windowHandle();
    if (window && window->isExposed() && window->setKeyboardGrabEnabled(true) &&
        window->setMouseGrabEnabled(true)) {
        grabKeyboard();
        grabMouse();
    } else {
        QTimer::singleShot(GrabRetryMs, this, &TfrmFullScreenView::TakeInput);
    }
}

void TfrmFullScreenView::paintEvent(QPaintEvent* event)
{
    platform::TCanvas canvas(screen_);
    drawing_.RealizePalettes(canvas, settings_);
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), screen_);
    const QRegion uncovered =
        QRegion(event->rect()) - QRegion(QRect(QPoint(0, 0), screen_.deviceIndependentSize().toSize()));
    for (const QRect& rect : uncovered)
        painter.fillRect(rect, Qt::black);
}

void TfrmFullScreenView::keyPressEvent(QKeyEvent*)
{
    accept();
}

void TfrmFullScreenView::mousePressEvent(QMouseEvent*)
{
    accept();
}

} // namespace designer
