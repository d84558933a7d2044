/*
 * Tests ClockReached across the 32-bit wrap of millisecond ticks, and that timeGetTime advances by
 * at least the time slept.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(Clock, ReachedHoldsAcrossTheWrap)
{
    struct Case {
        uint32_t now, due;
        bool reached;
    };
    // 0x7FFFFFFF past due is the furthest still reached; 2 minus 0x80000001 wraps to 0x80000001,
    // one further, and counts as not reached.
    const Case cases[] = {
        {100, 100, true},
        {101, 100, true},
        {99, 100, false},
        {5, 0xFFFFFFF0u, true},
        {0xFFFFFFF0u, 5, false},
        {0x7FFFFFFFu, 0, true},
        {0x00000002u, 0x80000001u, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ClockReached(c.now, c.due), c.reached) << c.now << " vs " << c.due;
}

TEST(Clock, CountsMilliseconds)
{
    const uint32_t start = platform::timeGetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const uint32_t elapsed = platform::timeGetTime() - start;
    EXPECT_GE(elapsed, 50u);
    EXPECT_LT(elapsed, 5000u);
}

} // namespace
