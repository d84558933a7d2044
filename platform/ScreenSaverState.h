#pragma once

namespace platform {

// "A screen saver is running": while on, the display's own screen saver is suspended where the
// display offers the X screen-saver extension; elsewhere nothing happens.
void SetScreenSaverRunning(bool running);

} // namespace platform
