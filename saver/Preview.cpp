#include "saver/Preview.h"

#include "platform/Canvas.h"
#include "platform/ForeignWindow.h"
#include "platform/Screen.h"
#include "saver/DrawTarget.h"
#include "saver/SaverBasics.h"
#include "saver/compose/ScreenGeometry.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <vector>

namespace saver {

namespace {

// Where a screen of `screen`'s size shows on each monitor: at its own size on the first (the
// primary), fitted with black bars on the others.
std::vector<QRect> Placements(QSize screen, const std::vector<QRect>& monitors)
{
    std::vector<QRect> places;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const QRect& monitor = monitors[i];
        places.push_back(i == 0 ? QRect(monitor.topLeft(), screen)
                                : FitRect(monitor.width(), monitor.height(), screen.width(), screen.height())
                                      .ToQRect()
                                      .translated(monitor.topLeft()));
    }
    return places;
}

// Draws into a window of the display through an image as large as the window. Given the
// monitors the window spans, the engine draws one screen of the primary's size, which shows on
// every monitor.
class TWindowTarget : public TDrawTarget {
public:
    TWindowTarget(platform::TForeignWindow& window, QSize screen, const std::vector<QRect>& monitors)
        : window_(window), image_(window.Size(), QImage::Format_RGB32),
          screen_(monitors.empty() ? QSize() : screen, QImage::Format_RGB32),
          canvas_(monitors.empty() ? image_ : screen_), places_(Placements(screen, monitors))
    {
        image_.fill(Qt::black);
        screen_.fill(Qt::black);
    }

    platform::TCanvas& Canvas() override { return canvas_; }

    void Flush(const QRect& rect) override
    {
        if (places_.empty()) {
            window_.Put(image_, rect);
            return;
        }
        QPainter painter(&image_);
        for (const QRect& place : places_) {
            const qreal sx = qreal(place.width()) / screen_.width();
            const qreal sy = qreal(place.height()) / screen_.height();
            const QRectF shown(place.x() + rect.x() * sx, place.y() + rect.y() * sy, rect.width() * sx,
                               rect.height() * sy);
            painter.drawImage(shown, screen_, QRectF(rect));
            window_.Put(image_, shown.toAlignedRect());
        }
    }

    void Expose(const QRect& rect) { window_.Put(image_, rect); }

private:
    platform::TForeignWindow& window_;
    QImage image_;
    QImage screen_;
    platform::TCanvas canvas_;
    std::vector<QRect> places_;
};

// Runs an engine on `window` until the window goes or the event loop quits; with `monitors`, on
// a screen of the primary's size shown on each of them.
void RunEngineOn(platform::TForeignWindow& window, bool fullScreen,
                 const settings::TScrnSavSettings& settings, sound::TSoundPlayer* sound,
                 const std::vector<QRect>& monitors = {})
{
    const QSize screen = monitors.empty() ? window.Size() : platform::ScreenSize();
    TWindowTarget target(window, screen, monitors);
    const QRect targetRect(QPoint(0, 0), screen);
    std::unique_ptr<TSaverBasics> engine;
    window.onExpose = [&](const QRect& rect) {
        target.Expose(rect);
        if (engine)
            engine->AddDamage(targetRect);
    };
    window.onGone = [] { QCoreApplication::quit(); };
    try {
        engine = std::make_unique<TSaverBasics>(target, fullScreen, targetRect, settings, sound);
    } catch (const SaverException&) {
        // Nothing to show: the window stays as it is and the program ends.
        return;
    }
    QCoreApplication::exec();
    engine->Stop();
    engine.reset();
    window.onExpose = nullptr;
    window.onGone = nullptr;
}

} // namespace

void RunPreview(platform::WindowHandle parent, const settings::TScrnSavSettings& settings)
{
    const auto child =
        platform::TForeignWindow::CreateChild(parent, "Corvid2ScreenSaverPreview", "GlowSaver");
    if (!child || child->Size().isEmpty())
        return;
    RunEngineOn(*child, false, settings, nullptr);
}

void RunInWindow(platform::TForeignWindow& window, const settings::TScrnSavSettings& settings,
                 sound::TSoundPlayer* sound)
{
    if (window.Size().isEmpty())
        return;
    // The root window spans every monitor: each shows the saver.
    const std::vector<QRect> monitors = platform::ScreenGeometries();
    QRect desktop;
    for (const QRect& monitor : monitors)
        desktop |= monitor;
    if (monitors.size() > 1 && window.Size() == desktop.size() && desktop.topLeft() == QPoint(0, 0))
        RunEngineOn(window, true, settings, sound, monitors);
    else
        RunEngineOn(window, window.Size() == platform::ScreenSize(), settings, sound);
}

} // namespace saver
