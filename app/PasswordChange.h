#pragma once

#include "platform/Windows.h"

#include <cstdint>

namespace app {

// The export "PwdChangePasswordA" of "MPR.DLL": provider name, owner window, two reserved values.
using PwdChangePasswordProc = uint32_t (*)(const char* provider, platform::WindowHandle owner,
                                           uint32_t reserved1, uint32_t reserved2);

// Has the system change the screen-saver password through "MPR.DLL" of the system directory,
// with its dialog owned by `owner`. Silent in every case; nothing happens without the library.
void ChangePassword(platform::WindowHandle owner);

} // namespace app
