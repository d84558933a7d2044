#pragma once

#include "platform/Windows.h"
#include "settings/ScrnSavSettings.h"

namespace app {

// The settings as Mirovane.ini holds them now: what each mode that shows the saver starts from.
settings::TScrnSavSettings StoredSettings();

// The windows of each run mode. Each runs inside the widget application and returns when its
// mode's main window or message loop ends.

// Mode 3: `TfrmMID`, then `TfrmFullScreen` as the main window; the message loop until the main
// window closes. Ends at once when another saver runs.
void RunSaver();

// Modes 1 and 2: the objects the configuration windows share (`TfrmMID`, `TfrmImageLoad`,
// `TfrmSoundDir`), `TfrmConfig` as the main window, owned by `owner` unless it is 0, and
// `TfrmDesigner`; the message loop until the main window closes.
void RunConfiguration(platform::WindowHandle owner);

// Mode 4: the preview inside the window `parent`, until that window is destroyed or closed.
void RunPreview(platform::WindowHandle parent);

// Where the X screen-saver daemon has the saver draw: a window of its own, or the root window
// (window 0).
struct DaemonTarget {
    platform::WindowHandle window = 0;
};

// The saver drawn into the daemon's window until the window goes or a termination signal
// comes. Returns the exit code: 1 when the window does not exist.
int RunInDaemonWindow(const DaemonTarget& target);

} // namespace app
