/*
 * Tests foreground-window access under X11. With no display the getter returns 0 and the setter
 * must simply return. With a test X server the getter reads the window manager's active-window
 * property, and the setter sends an activation request. The server tests are skipped when Xvfb is
 * not available.
 */
#include "platform/Windows.h"
#include "tests/common/TempDir.h"
#include "tests/common/XServer.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(Windows, WithoutADisplayThereIsNoForegroundWindow)
{
    test::ScopedEnv display("DISPLAY", "");
    EXPECT_EQ(platform::GetForegroundWindow(), 0u);
    // Only has to return without crashing when no display can be opened.
    platform::SetForegroundWindow(1234);
}

TEST(Windows, ForegroundWindowComesFromTheWindowManagersProperty)
{
    test::XServer server;
    if (!server.running())
        GTEST_SKIP() << "Xvfb is not available";
    test::ScopedEnv display("DISPLAY", server.name());
    EXPECT_EQ(platform::GetForegroundWindow(), 0u);
    server.setActiveWindow(0x400007);
    EXPECT_EQ(platform::GetForegroundWindow(), 0x400007u);
}

TEST(Windows, SetForegroundWindowAsksTheWindowManager)
{
    test::XServer server;
    if (!server.running())
        GTEST_SKIP() << "Xvfb is not available";
    test::ScopedEnv display("DISPLAY", server.name());
    server.interceptActivation();
    platform::SetForegroundWindow(0);
    // Window 0 sends no request; the 200 ms wait checks that none arrives.
    EXPECT_EQ(server.nextActivationRequest(200ms), std::nullopt);
    platform::SetForegroundWindow(0x400007);
    EXPECT_EQ(server.nextActivationRequest(5s), 0x400007u);
}

} // namespace
