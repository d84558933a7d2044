#include "sound/SoundPlayer.h"

#include "platform/DriveTable.h"

namespace sound {

bool SoundFileExists(const std::string& path)
{
    return platform::FileExists(path);
}

} // namespace sound
