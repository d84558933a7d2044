#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Maps Windows-form paths ("C:\pics\dog.bmp") to host paths and back. The table comes from
// $MIROVANE_DRIVES ("C=/home/ann;D=/media/usb"), else C: is the home folder and Z: is "/".
// It is read on every call, so tests may change the variable at any time.

// The host path of a Windows-form path; none when its drive is not mapped or it is not a full
// path. ".." segments never climb above the drive's root.
std::optional<std::string> ToHostPath(const std::string& windowsPath);

// What an existing entry must be for ExistingHostPath.
enum class EntryKind { File, Folder };

// The host path of a Windows-form path that names an existing entry of that kind; none when it
// does not exist, is of the other kind or its drive is not mapped. Only regular files count as
// files: a folder cannot be read as one and a pipe would never end.
std::optional<std::string> ExistingHostPath(const std::string& windowsPath, EntryKind kind = EntryKind::File);

// The Windows-form path of a host path, through the longest matching drive root; none when no
// drive holds it.
std::optional<std::string> ToWindowsPath(const std::string& hostPath);

struct Drive {
    char letter; // upper case
    std::string root;
};

// The drives of the table in letter order.
std::vector<Drive> DriveList();

} // namespace platform
