#include "platform/Clock.h"

#include <algorithm>

namespace platform {

uint32_t timeGetTime()
{
    const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    // Keeping the low 32 bits gives the wrap of the original clock.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

std::chrono::steady_clock::time_point ClockTimePoint(uint32_t due)
{
    using namespace std::chrono;
    const auto now = floor<milliseconds>(steady_clock::now().time_since_epoch());
    const auto ahead = static_cast<int32_t>(due - static_cast<uint32_t>(now.count()));
    return steady_clock::time_point(now + milliseconds(std::max(ahead, 0)));
}

} // namespace platform
