#include "platform/Screen.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace platform {

namespace {

constexpr QSize FallbackSize(1024, 768);

} // namespace

QSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize() : FallbackSize;
    return QSize(size.width() > 0 ? size.width() : FallbackSize.width(),
                 size.height() > 0 ? size.height() : FallbackSize.height());
}

double ScreenPixelRatio()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QRect PrimaryScreenGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

std::vector<QRect> ScreenGeometries()
{
    std::vector<QRect> geometries;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        geometries.push_back(primary->geometry());
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            geometries.push_back(screen->geometry());
    return geometries;
}

void OnScreensChanged(QObject* context, const std::function<void()>& changed)
{
    auto* application = qobject_cast<QGuiApplication*>(QGuiApplication::instance());
    if (!application)
        return;
    QObject::connect(application, &QGuiApplication::screenAdded, context, [changed] { changed(); });
    QObject::connect(application, &QGuiApplication::screenRemoved, context, [changed] { changed(); });
}

QImage GrabDesktop()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QImage();
    return screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace platform
