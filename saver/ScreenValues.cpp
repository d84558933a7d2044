/*
 * Keeps the process-wide screen size and password flag, and fills the size from the primary
 * screen, with 1024 x 768 as the fallback.
 */
#include "saver/ScreenValues.h"

#include <QGuiApplication>
#include <QScreen>

namespace saver {

int ScreenWidth = 0;
int ScreenHeight = 0;
bool PasswordDialogShown = false;

void TakeScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize(1024, 768);
    // Each dimension falls back on its own, so a screen that reports a zero height still keeps its
    // real width.
    ScreenWidth = size.width() > 0 ? size.width() : 1024;
    ScreenHeight = size.height() > 0 ? size.height() : 768;
}

} // namespace saver
