#pragma once

#include "ui/FrmHint.h"

namespace ui {

// The hint windows of Quick Setup.
const THintData& TwoWaysHint();  // TfrmTwoWays, the introduction
const THintData& TextLoadHint(); // TfrmTextLoad, before a text file of messages is chosen
const THintData& HColorHint();   // TfrmHColor, a bitmap on a display of 256 colours
// TfrmAddingSounds, before the sound folder selector of Quick Setup and of the Screen Designer.
const THintData& AddingSoundsHint();

} // namespace ui
