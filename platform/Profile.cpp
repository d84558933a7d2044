/*
 * Emulates the Windows private-profile calls on top of ProfileDocument. Each read loads the file
 * again and copies the value, or the default, into the caller's buffer. Each write loads the file,
 * sets the key and saves it.
 */
#include "platform/Profile.h"

#include "platform/Directories.h"
#include "platform/ProfileDocument.h"

#include <algorithm>

namespace platform {

std::string ProfilePath(const std::string& fileName)
{
    // A name containing a slash is taken as a host path as it stands; a bare name such as
    // "win.ini" is looked up in the Windows host directory.
    if (fileName.find('/') != std::string::npos)
        return fileName;
    return WindowsHostDirectory() + "/" + fileName;
}

uint32_t GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                  const std::string& defaultValue, char* buffer, uint32_t size,
                                  const std::string& fileName)
{
    return GetProfileString(ProfileDocument::Load(fileName), section, key, defaultValue, buffer, size);
}

uint32_t GetProfileString(const std::optional<ProfileDocument>& document, const std::string& section,
                          const std::string& key, const std::string& defaultValue, char* buffer,
                          uint32_t size)
{
    if (buffer == nullptr || size == 0)
        return 0;
    const std::optional<std::string_view> value = document ? document->Value(section, key) : std::nullopt;
    const std::string_view result = value ? *value : std::string_view(defaultValue);
    // Keeps one byte for the terminator: with size 4 and the value "abcdef", "abc" is copied and 3
    // is returned.
    const size_t length = std::min<size_t>(result.size(), size - 1);
    std::copy_n(result.data(), length, buffer);
    buffer[length] = '\0';
    return static_cast<uint32_t>(length);
}

bool WritePrivateProfileStringA(const std::string& section, const std::string& key, const std::string& value,
                                const std::string& fileName)
{
    std::optional<ProfileDocument> document = ProfileDocument::Load(fileName);
    // When Load gives no document, nothing is written and false is returned.
    return document && document->Set(section, key, value) && document->Save();
}

} // namespace platform
