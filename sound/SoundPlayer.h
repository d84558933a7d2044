#pragma once

#include <string>

namespace sound {

// What the sound rules of a screen change need of the media-player window.
class TSoundPlayer {
public:
    virtual ~TSoundPlayer() = default;
    virtual int PlayerStatus() = 0;
    virtual void PlaySoundFile(const std::string& path) = 0;
    virtual void StopSound() = 0;
    virtual void CloseSound() = 0;
    // Closes the window, which ends its sound.
    virtual void Close() = 0;
};

} // namespace sound
