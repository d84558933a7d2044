/*
 * Picks the monitors out of Qt's screen list, leaving out any screen whose area encloses another,
 * and answers every query from the first monitor kept, the primary one unless it was left out.
 * Each call asks Qt anew, so results follow monitors being plugged in or out.
 */
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace platform {

namespace {

constexpr QSize FallbackSize(1024, 768);

// The monitors, the primary first. Some X servers report a screen that spans the monitors beside
// them; it is no monitor of its own and is left out.
std::vector<QScreen*> Monitors()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Example: a 3840x1080 screen at 0,0 encloses a 1920x1080 screen at 1920,0 and is left out;
    // two screens of equal geometry are both kept.
    auto spansAnother = [&](const QScreen* screen) {
        for (const QScreen* other : screens)
            if (other != screen && screen->geometry().contains(other->geometry()) &&
                screen->geometry() != other->geometry())
                return true;
        return false;
    };
    std::vector<QScreen*> monitors;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary && !spansAnother(primary))
        monitors.push_back(primary);
    for (QScreen* screen : screens)
        if (screen != primary && !spansAnother(screen))
            monitors.push_back(screen);
    return monitors;
}

QScreen* PrimaryMonitor()
{
    const std::vector<QScreen*> monitors = Monitors();
    return monitors.empty() ? nullptr : monitors.front();
}

} // namespace

QSize ScreenSize()
{
    const QScreen* screen = PrimaryMonitor();
    // Logical size times pixel ratio, e.g. 1280x720 at ratio 1.5 gives 1920x1080; each side that
    // comes out zero or negative falls back on its own.
    const QSize size = screen ? (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize() : FallbackSize;
    return QSize(size.width() > 0 ? size.width() : FallbackSize.width(),
                 size.height() > 0 ? size.height() : FallbackSize.height());
}

double ScreenPixelRatio()
{
    const QScreen* screen = PrimaryMonitor();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QRect PrimaryScreenGeometry()
{
    const QScreen* screen = PrimaryMonitor();
    return screen ? screen->geometry() : QRect();
}

std::vector<QRect> ScreenGeometries()
{
    std::vector<QRect> geometries;
    for (const QScreen* screen : Monitors())
        geometries.push_back(screen->geometry());
    return geometries;
}

void OnScreensChanged(QObject* context, const std::function<void()>& changed)
{
    // Null without an application or with one that is only a QCoreApplication, which has no screen
    // signals; nothing is connected then.
    auto* application = qobject_cast<QGuiApplication*>(QGuiApplication::instance());
    if (!application)
        return;
    // With `context` as receiver, Qt drops the connection when it is destroyed; each lambda holds
    // its own copy of `changed`.
    QObject::connect(application, &QGuiApplication::screenAdded, context, [changed] { changed(); });
    QObject::connect(application, &QGuiApplication::screenRemoved, context, [changed] { changed(); });
}

bool ToolkitCannotPaintWindows()
{
    const QScreen* screen = PrimaryMonitor();
    return QGuiApplication::platformName() == QLatin1String("xcb") && screen && screen->depth() <= 8;
}

QImage GrabDesktop()
{
    QScreen* screen = PrimaryMonitor();
    if (!screen)
        return QImage();
    // Window id 0 grabs the whole screen.
    return screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace platform
