#pragma once

#include <optional>
#include <string>

namespace platform {

// Maps Windows-form paths ("C:\pics\dog.bmp") to host paths and back. The table comes from
// $MIROVANE_DRIVES ("C=/home/ann;D=/media/usb"), else C: is the home folder and Z: is "/".
// It is read on every call, so tests may change the variable at any time.

// The host path of a Windows-form path; none when its drive is not mapped or it is not a full
// path. ".." segments never climb above the drive's root.
std::optional<std::string> ToHostPath(const std::string& windowsPath);

// The Windows-form path of a host path, through the longest matching drive root; none when no
// drive holds it.
std::optional<std::string> ToWindowsPath(const std::string& hostPath);

// Whether a Windows-form path names an existing plain file (not a folder).
bool FileExists(const std::string& windowsPath);

} // namespace platform
