/*
 * True only when the Windows-form path maps to a host path that names a regular file; filesystem
 * errors count as false.
 */
#include "sound/SoundPlayer.h"

#include "platform/DriveTable.h"

#include <filesystem>

namespace sound {

bool SoundFileExists(const std::string& path)
{
    const std::optional<std::string> hostPath = platform::ToHostPath(path);
    std::error_code error;
    return hostPath && std::filesystem::is_regular_file(*hostPath, error);
}

} // namespace sound
