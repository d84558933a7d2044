#pragma once

#include <cstdint>

namespace platform {

// Milliseconds from a steady clock, as an unsigned 32-bit value that wraps after 49.7 days.
uint32_t timeGetTime();

// True when the clock value `now` is at or past `due`, correct across the wrap as long as the two
// lie less than 2^31 ms apart.
inline bool ClockReached(uint32_t now, uint32_t due) { return static_cast<int32_t>(now - due) >= 0; }

// Sleeps until timeGetTime() reads `due`; returns at once when it already has.
void SleepUntilClock(uint32_t due);

} // namespace platform
