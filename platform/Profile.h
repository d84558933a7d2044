#pragma once

#include "platform/ProfileDocument.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// INI profile functions with the Windows semantics. A bare file name lives in the Windows
// directory; a name with a '/' is used as it is. Section and key match without regard to case;
// blanks around a value and one pair of surrounding quotes are stripped.

// Copies the value (or `defaultValue` when the key or file is missing) into `buffer`, cut to
// `size` - 1 bytes and zero-terminated. Returns the number of bytes copied, without the zero.
uint32_t GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                  const std::string& defaultValue, char* buffer, uint32_t size,
                                  const std::string& fileName);

// The same from a file loaded once (none: a file that could not be read, so every key is
// missing), for callers that read many keys.
uint32_t GetProfileString(const std::optional<ProfileDocument>& document, const std::string& section,
                          const std::string& key, const std::string& defaultValue, char* buffer,
                          uint32_t size);

// Sets the value, keeping every other line of the file and their order; creates the file or
// section when missing. Each call replaces the file in one atomic step; a ProfileDocument sets
// many keys in one. Returns false on any failure, leaving the file as it was; a line break or
// zero byte anywhere, '=' in the key or ']' in the section is a failure, since the line could
// not hold it.
bool WritePrivateProfileStringA(const std::string& section, const std::string& key, const std::string& value,
                                const std::string& fileName);

// The host path of a profile file name as the functions above resolve it.
std::string ProfilePath(const std::string& fileName);

} // namespace platform
