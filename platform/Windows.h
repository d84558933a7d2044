#pragma once

#include <cstdint>

namespace platform {

// Window handles are X11 window ids; 0 is none.
using WindowHandle = uint32_t;

// The display's active window (_NET_ACTIVE_WINDOW), or 0 without a display or a window manager.
WindowHandle GetForegroundWindow();

// Asks the window manager to activate the window; does nothing without one.
void SetForegroundWindow(WindowHandle window);

// True where a window can take the keyboard and the mouse from every other program (X11). Other
// window systems refuse such a grab, and Qt warns at every attempt.
bool WindowSystemGrabsInput();

} // namespace platform
