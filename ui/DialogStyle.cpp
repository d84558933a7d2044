/*
 * Builds the dialogs' font and frame, fixes a dialog's size, and centres any window on the primary
 * screen.
 */
#include "ui/DialogStyle.h"

#include "platform/Screen.h"

#include <QDialog>
#include <QWidget>

namespace ui {

QFont DialogFont(int pixelHeight)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixelHeight);
    return font;
}

void SetDialogFrame(QDialog& dialog)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setFont(DialogFont());
}

void FixClientSize(QDialog& dialog, const QSize& clientSize)
{
    dialog.setFixedSize(dialog.sizeHint().expandedTo(clientSize));
}

void CentreOnScreen(QWidget& window)
{
    const QRect screen = platform::PrimaryScreenGeometry();
    if (!screen.isEmpty())
        window.move(screen.center() - QPoint(window.width() / 2, window.height() / 2));
}

} // namespace ui
