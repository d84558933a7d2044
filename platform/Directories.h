#pragma once

#include <string>

namespace platform {

// The user's home folder: $HOME, else the account's entry in the password database. A host path.
std::string HomeFolder();

// The "Windows directory": $MIROVANE_WINDIR, else $XDG_CONFIG_HOME/mirovane, else
// ~/.config/mirovane. A host path without a trailing slash; created on first use.
std::string WindowsHostDirectory();

// The "system directory": $MIROVANE_SYSDIR, else the program's library folder. A host path.
std::string SystemDirectory();

} // namespace platform
