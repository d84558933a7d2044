/*
 * Gives a dialog the program's frame and font, then fixes its size and centres it on the available
 * area of the screen it is on.
 */
#include "ui/DialogFrame.h"

#include <QDialog>
#include <QScreen>

namespace ui {

void SetDialogFrame(QDialog& dialog)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    dialog.setFont(font);
}

void CentreOnScreen(QDialog& dialog, const QSize& clientSize)
{
    // expandedTo takes the larger width and the larger height of the two sizes.
    dialog.setFixedSize(dialog.sizeHint().expandedTo(clientSize));
    const QRect screen = dialog.screen()->availableGeometry();
    dialog.move(screen.center() - dialog.rect().center());
}

} // namespace ui
