#pragma once

#include "app/RunModes.h"

#include <string>
#include <vector>

namespace app {

// The switches of the classic X screen-saver daemon, read before the saver's own switches:
// "-root" (the window named by $XSCREENSAVER_WINDOW when it is set, else the root window) and
// "-window-id N" (decimal, or hexadecimal after 0x). Either may start with one or two hyphens.
struct DaemonSwitches {
    bool given = false; // the first argument is one of them
    DaemonTarget target;
    std::string error; // not empty: the window id is not valid
};

DaemonSwitches ReadDaemonSwitches(const std::vector<std::string>& arguments, const char* xscreensaverWindow);

} // namespace app
