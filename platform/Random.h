#pragma once

#include <cstdint>

namespace platform {

// The one random generator of the process. Randomize seeds it from the clock (once, at start-up);
// RandSeed seeds it with a fixed value for reproducible runs and tests.
void Randomize();
void RandSeed(uint64_t seed);

// Uniform over 0 to n - 1; 0 when n <= 0.
int Random(int n);

} // namespace platform
