#pragma once

#include <QIcon>

class QStyle;

namespace ui {

// The pictures on Quick Setup's speed buttons, drawn in code.

// Four lines aligned left (0), centred (1) or right (2).
QIcon AlignmentIcon(int position);
// A letter A, for the font buttons.
QIcon FontIcon();
// Four coloured squares, for the colour buttons.
QIcon ColourIcon();
// A red question mark, for the help button.
QIcon HelpIcon();
// A page, for the text-file buttons.
QIcon TextFileIcon(const QStyle& style);
// A screen, for the Designer button.
QIcon DesignerIcon(const QStyle& style);

} // namespace ui
