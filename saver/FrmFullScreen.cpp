#include "saver/FrmFullScreen.h"

#include "platform/Canvas.h"
#include "platform/DynamicLibrary.h"
#include "platform/ForeignWindow.h"
#include "platform/MessageBox.h"
#include "platform/Screen.h"
#include "platform/ScreenSaverState.h"
#include "platform/Windows.h"
#include "saver/FrmMirror.h"
#include "saver/SaverBasics.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace saver {

namespace {

constexpr int FullAllowance = 5;
constexpr int AllowanceResetMs = 10000;
constexpr int JitterPixels = 5;
// A grab fails until the window is viewable; it is tried again until it holds.
constexpr int GrabRetryMs = 20;

// "VerifyScreenSavePwd": true when the saver may end.
using VerifyScreenSavePwd = int (*)(uint32_t window);

} // namespace

TfrmFullScreen::TfrmFullScreen(const settings::TScrnSavSettings& settings, sound::TSoundPlayer* sound)
    : instance_("Brisklet_RoundAbout"), settings_(settings), sound_(sound)
{
    if (!AnotherSaverRuns())
        FormCreate();
}

void TfrmFullScreen::FormCreate()
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::X11BypassWindowManagerHint);
    // The desktop picture stays wherever the engine has not drawn yet: nothing is erased.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    drawnWithX11_ = platform::ToolkitCannotPaintWindows();
    // Qt then leaves the painting to paintEvent alone, without a backing store.
    setAttribute(Qt::WA_PaintOnScreen, drawnWithX11_);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    const QSize size = platform::ScreenSize();
    const QRect primary = platform::PrimaryScreenGeometry();
    setGeometry(primary.isEmpty() ? QRect(QPoint(0, 0), size) : primary);
    // The display's picture before the saver covered it, where the display lets us read it.
    screen_ = platform::GrabDesktop();
    if (screen_.size() != size) {
        screen_ = QImage(size, QImage::Format_RGB32);
        screen_.fill(Qt::black);
    }
    canvas_ = std::make_unique<platform::TCanvas>(screen_);
    CoverOtherMonitors();
    // Monitors plugged in or out while the saver runs are covered, or let go, at once.
    platform::OnScreensChanged(this, [this] { CoverOtherMonitors(); });

    platform::SetScreenSaverRunning(true);
    running_ = true;
    moveAllowance_ = FullAllowance;
    HideCursor();
    allowanceTimer_.setInterval(AllowanceResetMs);
    connect(&allowanceTimer_, &QTimer::timeout, this, [this] { moveAllowance_ = FullAllowance; });
    allowanceTimer_.start();
    grabRetry_.setInterval(GrabRetryMs);
    connect(&grabRetry_, &QTimer::timeout, this, [this] { TakeInput(); });
}

TfrmFullScreen::~TfrmFullScreen()
{
    EndSaver();
}

// One engine and one picture: every monitor but the primary shows the primary's picture scaled.
void TfrmFullScreen::CoverOtherMonitors()
{
    mirrors_.clear();
    if (closing_)
        return;
    const std::vector<QRect> monitors = platform::ScreenGeometries();
    for (size_t i = 1; i < monitors.size(); ++i) {
        if (monitors[i].intersects(geometry()))
            continue;
        mirrors_.push_back(std::make_unique<TfrmMirror>(screen_, monitors[i], [this] { CloseRequest(); }));
        if (isVisible())
            mirrors_.back()->show();
    }
}

QRect TfrmFullScreen::LogicalRect(const QRect& pixels) const
{
    const qreal ratio = devicePixelRatioF();
    return QRectF(pixels.x() / ratio, pixels.y() / ratio, pixels.width() / ratio, pixels.height() / ratio)
        .toAlignedRect();
}

platform::TCanvas& TfrmFullScreen::Canvas()
{
    return *canvas_;
}

void TfrmFullScreen::Flush(const QRect& rect)
{
    if (reportFirstCell_ && rect.size() != screen_.size()) {
        reportFirstCell_ = false;
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::fprintf(
            stderr, "mirovane: first cell at %lld ms since the epoch\n",
            static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
    }
    const QRect logical = LogicalRect(rect);
    flushed_ += logical;
    update(logical);
    for (const auto& mirror : mirrors_)
        mirror->ShowPart(rect);
}

QPaintEngine* TfrmFullScreen::paintEngine() const
{
    return drawnWithX11_ ? nullptr : QWidget::paintEngine();
}

void TfrmFullScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    for (const auto& mirror : mirrors_)
        mirror->show();
    if (drawnWithX11_ && !x11Output_)
        x11Output_ = platform::TForeignWindow::Attach(static_cast<platform::WindowHandle>(winId()));
    TakeInput();
}

// The saver sees every key and mouse event, with or without a window manager. The engine starts
// only then, so that no key pressed while its first screen is loading is lost.
void TfrmFullScreen::TakeInput()
{
    QWindow* window = windowHandle();
    if (!window || !window->isExposed()) {
        grabRetry_.start();
        return;
    }
    grabRetry_.stop();
    if (!platform::WindowSystemGrabsInput()) {
        // Qt would warn at every attempt; the window still gets what reaches it.
        if (!grabRefusalSaid_)
            std::fputs(
                "mirovane: this window system does not let the saver take the keyboard and the mouse\n",
                stderr);
        grabRefusalSaid_ = true;
    } else if (window->setKeyboardGrabEnabled(true) && window->setMouseGrabEnabled(true)) {
        grabKeyboard();
        grabMouse();
    } else {
        // Another program holds a grab for now.
        grabRetry_.start();
    }
    if (!engineStarting_) {
        engineStarting_ = true;
        QTimer::singleShot(0, this, [this] { CreateEngine(); });
    }
}

void TfrmFullScreen::CreateEngine()
{
    if (closing_)
        return;
    try {
        engine_ = std::make_unique<TSaverBasics>(*this, true, screen_.rect(), settings_, sound_);
    } catch (const SaverException& failure) {
        // The message would be hidden under the saver, so the saver makes way for it and ends.
        QTimer::singleShot(0, this, [this, text = std::string(failure.what())] {
            hide();
            platform::ShowMessage({text, "Mirovane", platform::MessageIcon::Error});
            close();
        });
    }
}

void TfrmFullScreen::paintEvent(QPaintEvent* event)
{
    const qreal ratio = devicePixelRatioF();
    auto pixels = [ratio](const QRect& rect) {
        return QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio);
    };
    if (x11Output_) {
        for (const QRect& rect : event->region())
            x11Output_->Put(screen_, pixels(rect).toAlignedRect());
    } else if (!drawnWithX11_) {
        QPainter painter(this);
        for (const QRect& rect : event->region())
            painter.drawImage(QRectF(rect), screen_, pixels(rect));
    }
    // Only an expose asks the engine to repaint: its own cells must not send it down the repaint
    // path at every tick.
    if (engine_ && !(event->region() - flushed_).isEmpty())
        engine_->AddDamage(screen_.rect());
    flushed_ = QRegion();
    if (grabRetry_.isActive())
        TakeInput();
}

void TfrmFullScreen::keyPressEvent(QKeyEvent*)
{
    CloseRequest();
}

void TfrmFullScreen::mousePressEvent(QMouseEvent*)
{
    CloseRequest();
}

void TfrmFullScreen::mouseReleaseEvent(QMouseEvent*)
{
    CountedEvent();
}

void TfrmFullScreen::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->globalPosition().toPoint();
    if (std::abs(position.x() - lastMousePosition_.x()) > JitterPixels ||
        std::abs(position.y() - lastMousePosition_.y()) > JitterPixels)
        CountedEvent();
    lastMousePosition_ = position;
}

void TfrmFullScreen::CountedEvent()
{
    if (moveAllowance_ < 1)
        CloseRequest();
    else
        --moveAllowance_;
}

// Asks the system's screen-saver password check, where there is one, whether the saver may end.
void TfrmFullScreen::CloseRequest()
{
    if (closing_)
        return;
    bool mayEnd = true;
    platform::CallSystemExport("PASSWORD.CPL", "VerifyScreenSavePwd", [this, &mayEnd](void* proc) {
        if (engine_)
            engine_->PasswordDialogShown();
        ShowCursor();
        // The check's own dialog needs the keyboard and the mouse while it asks.
        releaseKeyboard();
        releaseMouse();
        mayEnd = reinterpret_cast<VerifyScreenSavePwd>(proc)(static_cast<uint32_t>(winId())) != 0;
    });
    if (mayEnd) {
        close();
        return;
    }
    moveAllowance_ = FullAllowance;
    HideCursor();
    TakeInput();
    // Where the check's dialog covered the screen, the engine restores it at its next repaint.
    if (engine_)
        engine_->AddDamage(screen_.rect());
}

// Every way of ending, a close request or a close from outside, comes here.
void TfrmFullScreen::closeEvent(QCloseEvent* event)
{
    EndSaver();
    QWidget::closeEvent(event);
}

// The end sequence: runs once, stops the engine while serving its last hand-over.
void TfrmFullScreen::EndSaver()
{
    if (closing_ || !running_)
        return;
    closing_ = true;
    allowanceTimer_.stop();
    grabRetry_.stop();
    platform::SetScreenSaverRunning(false);
    mirrors_.clear();
    ShowCursor();
    if (engine_) {
        engine_->Stop();
        engine_.reset();
    }
    releaseKeyboard();
    releaseMouse();
}

void TfrmFullScreen::HideCursor()
{
    setCursor(Qt::BlankCursor);
}

void TfrmFullScreen::ShowCursor()
{
    unsetCursor();
}

} // namespace saver
