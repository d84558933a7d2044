/*
 * Checks the shared random source: draws from Random(n) lie in [0, n), are spread evenly, and
 * repeat for a repeated seed, while Randomize seeds from the clock. Each test seeds first, because
 * every draw comes from the same generator state.
 */
#include "platform/Random.h"

#include <array>
#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Collects count draws in order, so that two runs after the same seed can be compared as a whole.
std::vector<int> Draws(int n, int count)
{
    std::vector<int> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(platform::Random(n));
    return draws;
}

TEST(Random, StaysInRange)
{
    platform::RandSeed(1);
    for (int n : {1, 2, 3, 7, 1000, INT_MAX}) {
        for (int draw : Draws(n, 2000)) {
            ASSERT_GE(draw, 0) << n;
            ASSERT_LT(draw, n) << n;
        }
    }
    // A zero or negative bound gives 0.
    EXPECT_EQ(platform::Random(0), 0);
    EXPECT_EQ(platform::Random(-5), 0);
}

TEST(Random, IsUniform)
{
    platform::RandSeed(7);
    std::array<int, 6> counts{};
    const int draws = 60000;
    for (int draw : Draws(6, draws))
        ++counts[draw];
    // Each face expects 10000 of the 60000 draws; the statistic sums each squared difference
    // divided by 10000.
    double chiSquare = 0;
    for (int count : counts)
        chiSquare += (count - draws / 6.0) * (count - draws / 6.0) / (draws / 6.0);
    // Critical value for 5 degrees of freedom at p = 0.001.
    EXPECT_LT(chiSquare, 20.5);
}

TEST(Random, SeedsReproduceAndTheClockSeedVaries)
{
    platform::RandSeed(42);
    const auto first = Draws(1000000, 20);
    platform::RandSeed(42);
    EXPECT_EQ(Draws(1000000, 20), first);
    platform::RandSeed(43);
    EXPECT_NE(Draws(1000000, 20), first);

    platform::Randomize();
    const auto clockSeeded = Draws(1000000, 20);
    // Two clock seeds taken in quick succession must still give different draws.
    platform::Randomize();
    EXPECT_NE(Draws(1000000, 20), clockSeeded);
}

} // namespace
