#pragma once

class QDialog;
class QSize;

namespace ui {

// A dialog frame without border icons, in the dialogs' font ("MS Sans Serif" of 11 pixels, or
// what fontconfig puts in its place).
void SetDialogFrame(QDialog& dialog);

// Fixes the dialog at its client size, or larger where the font needs it, and centres it on its
// screen.
void CentreOnScreen(QDialog& dialog, const QSize& clientSize);

} // namespace ui
