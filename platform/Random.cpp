#include "platform/Random.h"

#include <chrono>
#include <mutex>
#include <random>

namespace platform {

namespace {

std::mutex generatorMutex;
std::mt19937_64 generator;

} // namespace

void Randomize()
{
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch();
    RandSeed(static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

void RandSeed(uint64_t seed)
{
    const std::lock_guard lock(generatorMutex);
    generator.seed(seed);
}

int Random(int n)
{
    if (n <= 0)
        return 0;
    const uint64_t range = static_cast<uint64_t>(n);
    // Draws from the largest multiple of n below 2^64 so that every result is equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    const std::lock_guard lock(generatorMutex);
    uint64_t draw;
    do {
        draw = generator();
    } while (draw >= limit);
    return static_cast<int>(draw % range);
}

} // namespace platform
