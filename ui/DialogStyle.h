#pragma once

#include <QFont>

class QDialog;
class QSize;
class QWidget;

namespace ui {

// MS Sans Serif with the given pixel height, the font of the program's dialogs; fontconfig
// substitutes a font that the system has.
QFont DialogFont(int pixelHeight = 11);

// A dialog frame without border icons, in the dialogs' font.
void SetDialogFrame(QDialog& dialog);

// Fixes the dialog at its client size, or larger where the substituted font needs it.
void FixClientSize(QDialog& dialog, const QSize& clientSize);

// Places a window in the middle of the primary screen, where it stays when it is shown.
void CentreOnScreen(QWidget& window);

} // namespace ui
