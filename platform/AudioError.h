#pragma once

#include <stdexcept>

namespace platform {

// A sound device or a media file that cannot be opened, played, queried or closed.
class EAudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform
