#pragma once

#include "platform/Windows.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

// Reads the switches (the arguments after the program name; only the first two count) and fixes
// the three values below, the foreground window as 0 until it is recorded. Called once, before
// any window exists.
void ReadCommandLine(const std::vector<std::string>& arguments);

// Records the display's active window for the switches that keep it. Called once the display
// check holds its connection: a connection of its own that closed first would let a server
// without other clients reset, and the check would wait for it.
void RecordStartupForegroundWindow();

// A settings::RunMode.
int RunMode();

// The window of the second argument in modes 4 and 5; 0 when absent or not a valid handle.
platform::WindowHandle ParentWindowHandle();

// The foreground window at start-up, recorded for /C, /S and unrecognised switches only.
std::optional<platform::WindowHandle> StartupForegroundWindow();

} // namespace app
