#pragma once

#include "ui/FrmHint.h"

namespace designer {

// The hint windows of the Screen Designer; it shares TfrmAddingSounds with Quick Setup
// (ui/HintWindows.h).
const ui::THintData& UsingSDHint();         // TfrmUsingSD, when the designer opens
const ui::THintData& RunningDesignerHint(); // TfrmRunningDesigner, on closing in designer mode

} // namespace designer
