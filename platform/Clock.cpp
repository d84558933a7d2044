#include "platform/Clock.h"

#include <chrono>

namespace platform {

uint32_t timeGetTime()
{
    const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    // Keeping the low 32 bits gives the wrap of the original clock.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

} // namespace platform
