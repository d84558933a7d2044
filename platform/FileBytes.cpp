#include "platform/FileBytes.h"

#include <array>
#include <filesystem>
#include <fstream>

namespace platform {

std::optional<std::string> ReadFileBytes(const std::string& hostPath)
{
    std::ifstream file(hostPath, std::ios::binary);
    if (!file)
        return std::nullopt;
    // Read in blocks into room made once: a byte at a time, a large file takes seconds, and a
    // growing string holds it twice over.
    std::string bytes;
    std::error_code error;
    if (const auto size = std::filesystem::file_size(hostPath, error); !error)
        bytes.reserve(size);
    std::array<char, 64 * 1024> block;
    while (file.read(block.data(), block.size()) || file.gcount() > 0)
        bytes.append(block.data(), static_cast<size_t>(file.gcount()));
    if (file.bad())
        return std::nullopt;
    return bytes;
}

} // namespace platform
