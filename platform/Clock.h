#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

// Milliseconds from a steady clock, as an unsigned 32-bit value that wraps after 49.7 days.
uint32_t timeGetTime();

// True when the clock value `now` is at or past `due`, correct across the wrap as long as the two
// lie less than 2^31 ms apart.
inline bool ClockReached(uint32_t now, uint32_t due)
{
    return static_cast<int32_t>(now - due) >= 0;
}

// The moment of the steady clock at which timeGetTime() reads `due`; now when it already has.
std::chrono::steady_clock::time_point ClockTimePoint(uint32_t due);

} // namespace platform
