#pragma once

#include "platform/Windows.h"

namespace platform {
class TForeignWindow;
}
namespace settings {
class TScrnSavSettings;
}
namespace sound {
class TSoundPlayer;
}

namespace saver {

// The live miniature inside `parent`: a child window of class "Corvid2ScreenSaverPreview" with
// the caption "GlowSaver", the engine in preview mode showing `settings` and no sound. Returns
// when the child window is destroyed (also with its parent) or closed, or at once when `parent`
// names no window.
void RunPreview(platform::WindowHandle parent, const settings::TScrnSavSettings& settings);

// The saver inside `window` of another program (the X screen-saver daemon's window, or the root
// window) at the window's full size, without input handling. A window as large as the screen
// gets the full-screen engine, with sound through `sound`; a smaller one the scaled preview.
// Returns when the window is destroyed or the event loop quits.
void RunInWindow(platform::TForeignWindow& window, const settings::TScrnSavSettings& settings,
                 sound::TSoundPlayer* sound);

} // namespace saver
