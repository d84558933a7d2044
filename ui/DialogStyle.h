#pragma once

#include <QFont>

class QWidget;

namespace ui {

// MS Sans Serif with the given pixel height, the font of the program's dialogs; fontconfig
// substitutes a font that the system has.
QFont DialogFont(int pixelHeight = 11);

// Places a window in the middle of the primary screen, where it stays when it is shown.
void CentreOnScreen(QWidget& window);

} // namespace ui
