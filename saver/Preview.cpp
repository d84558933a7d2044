#include "saver/Preview.h"

#include "platform/Canvas.h"
#include "platform/ForeignWindow.h"
#include "platform/Screen.h"
#include "saver/DrawTarget.h"
#include "saver/SaverBasics.h"

#include <QCoreApplication>
#include <QImage>
#include <memory>

namespace saver {

namespace {

// Draws into a window of the display through an image as large as the window.
class TWindowTarget : public TDrawTarget {
public:
    explicit TWindowTarget(platform::TForeignWindow& window)
        : window_(window), image_(window.Size(), QImage::Format_RGB32), canvas_(image_)
    {
        image_.fill(Qt::black);
    }

    platform::TCanvas& Canvas() override { return canvas_; }
    void Flush(const QRect& rect) override { window_.Put(image_, rect); }
    void Expose(const QRect& rect) { window_.Put(image_, rect); }

private:
    platform::TForeignWindow& window_;
    QImage image_;
    platform::TCanvas canvas_;
};

// Runs an engine on `window` until the window goes or the event loop quits.
void RunEngineOn(platform::TForeignWindow& window, bool fullScreen,
                 const settings::TScrnSavSettings& settings, sound::TSoundPlayer* sound)
{
    TWindowTarget target(window);
    const QRect targetRect(QPoint(0, 0), window.Size());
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
    RunEngineOn(window, window.Size() == platform::ScreenSize(), settings, sound);
}

} // namespace saver
