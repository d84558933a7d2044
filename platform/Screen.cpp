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
    const QSize size = screen ? screen->size() : FallbackSize;
    return QSize(size.width() > 0 ? size.width() : FallbackSize.width(),
                 size.height() > 0 ? size.height() : FallbackSize.height());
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

bool ToolkitCannotPaintWindows()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return QGuiApplication::platformName() == QLatin1String("xcb") && screen && screen->depth() <= 8;
}

QImage GrabDesktop()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QImage();
    return screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace platform
