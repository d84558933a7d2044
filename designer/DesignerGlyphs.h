#pragma once

#include <QIcon>

namespace designer {

// The pictures of the Screen Designer's buttons, drawn rather than stored so that they stay sharp
// at every scale.
enum class Glyph {
    Previous,
    Next,
    Delete,
    NewScreen,
    Speaker,
    AlignLeft,
    AlignCentre,
    AlignRight,
    Font,
    Colour
};

QIcon DesignerGlyph(Glyph glyph);

} // namespace designer
