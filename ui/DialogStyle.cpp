#include "ui/DialogStyle.h"

#include "platform/Screen.h"

#include <QWidget>

namespace ui {

QFont DialogFont(int pixelHeight)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixelHeight);
    return font;
}

void CentreOnScreen(QWidget& window)
{
    const QRect screen = platform::PrimaryScreenGeometry();
    if (!screen.isEmpty())
        window.move(screen.center() - QPoint(window.width() / 2, window.height() / 2));
}

} // namespace ui
