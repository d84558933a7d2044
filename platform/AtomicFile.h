#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace platform {

// Replaces the contents of the file at the host path `path` with `bytes` in one step: a crash,
// a kill or a failure at any point leaves the old contents whole or the new ones whole. A
// symbolic link is followed, so the file it points at gets the new contents and the link stays.
// The file keeps its permission bits; a new one gets 0666 less the umask. The new contents are
// on the disk, and in the folder, when the call returns. Returns the error, or none on success;
// on failure the file is as it was and no temporary file is left.
//
// The temporary file beside the target has no name while it is written. It gets one only for
// the moment before it is renamed over the target; one left there by a killed process is
// removed by the next replacement in that folder.
std::error_code ReplaceFileContents(const std::string& path, std::string_view bytes);

// Removes what killed replacements of the file at `path` left behind, as a replacement does
// first; for callers that find nothing to replace.
void RemoveLeftoverTemporaries(const std::string& path);

} // namespace platform
