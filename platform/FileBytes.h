#pragma once

#include <optional>
#include <string>

namespace platform {

// The whole content of the file at a host path; nothing when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::string& hostPath);

} // namespace platform
