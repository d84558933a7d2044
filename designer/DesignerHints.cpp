/*
 * Describes the Screen Designer's two hint windows as ui::THintData values for ui::ShowHint. Each
 * function builds its description once, in a function-local static, and returns a reference to it,
 * so every caller shares one object that lives until the program ends. The text lines are kept
 * exactly as they are shown, leading spaces included.
 */
#include "designer/DesignerHints.h"

#include "settings/HintKeys.h"

namespace designer {

const ui::THintData& UsingSDHint()
{
    // The static is built on the first call, and C++ guarantees that this initialisation runs once
    // even when several threads make that first call together.
    static const ui::THintData hint{
        .name = "TfrmUsingSD",
        .caption = "Helpful Hint",
        .switchKey = settings::HintScreenDesignerMessage,
        .clientSize = {402, 223},
        .title = "Using The Screen Designer",
        .lines = {" Using the Screen Designer is very much like using the Quick Setup. The",
                  " difference is that you are setting up each screen on a screen-by-screen",
                  " basis. Use the button with the white square on it to add a new blank screen.",
                  " After you add images to the new screen, click on the button again to add",
                  " another screen. Use the buttons with the fingers pointing to view the ",
                  " previous or the next screen. Click the button with the trash can to delete ",
                  " the current screen in view. Click the speaker button to here the sound file",
                  " selected for that screen. Consult the help file for more information."},
        .memoSize = {369, 0},
    };
    // Returning a reference is valid because the static outlives every caller.
    return hint;
}

const ui::THintData& RunningDesignerHint()
{
    // This hint alone sets titleHeight, to 24; UsingSDHint leaves the field at its default.
    static const ui::THintData hint{
        .name = "TfrmRunningDesigner",
        .caption = "Helpful Hint - Running Screen Designer",
        .switchKey = settings::HintScreenDesignerRun,
        .clientSize = {402, 211},
        .title = "Screen Designer active",
        .titleHeight = 24,
        .lines = {" With the Screen Designer active, you will need to turn it off if you want to",
                  " use the Quick Setup screen instead. It's a situation of using one or the ",
                  " other. Just click on the \"Screen Designer On\" check box to turn it off. If ",
                  " you want to use the Screen Designer again, just open a previously saved ",
                  " file or create a new one."},
        .memoSize = {369, 0},
    };
    // Like UsingSDHint, this returns the same object on every call.
    return hint;
}

} // namespace designer
