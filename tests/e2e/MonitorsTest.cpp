#include "tests/e2e/SaverSession.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using test::RunningProgram;
using test::SaverSession;

// The checkable screen shows its 100 x 80 picture at natural size: a composition at logical
// pixels stretched to a scaled display would show it larger.
TEST(Monitors, AScaledDisplayGetsTheScreenAtItsOwnPixels)
{
    SaverSession session;
    if (!session.running())
        GTEST_SKIP() << "Xvfb is not available";
    session.WriteSettings(test::CheckableScreen(session.windowsDir()));
    test::ScopedEnv scale("QT_SCALE_FACTOR", "2");
    RunningProgram saver({"/S"});
    EXPECT_TRUE(test::WaitUntil([&] { return test::ShowsCheckableScreen(session.Screenshot()); }, 15s))
        << test::CountPixels(session.Screenshot(), QRect(0, 0, 640, 480), 0x0000FF) << " blue pixels";
}

// Two monitors side by side on one wide screen: both show the saver, the second also when it is
// plugged in while the saver runs, and a key ends it.
TEST(Monitors, EveryMonitorShowsTheSaverPluggedInBeforeOrWhileItRuns)
{
    SaverSession session({.screen = "1280x480x24"});
    if (!session.running())
        GTEST_SKIP() << "Xvfb is not available";
    const auto xrandr = [](const std::vector<std::string>& arguments) {
        return RunningProgram("xrandr", arguments).waitExit(10s);
    };
    const std::vector<std::string> right{"--setmonitor", "RIGHT", "640/169x480/127+640+0", "none"};
    ASSERT_EQ(xrandr({"--setmonitor", "LEFT", "640/169x480/127+0+0", "none"}), 0)
        << "xrandr cannot make monitors on this server";
    session.WriteSettings(test::CheckableScreen(session.windowsDir()));
    const auto half = [&](int x) {
        return test::ShowsCheckableScreen(session.Screenshot().copy(x, 0, 640, 480));
    };
    for (const bool plugInWhileRunning : {false, true}) {
        SCOPED_TRACE(plugInWhileRunning ? "plugged in while it runs" : "plugged in before");
        if (!plugInWhileRunning) {
            ASSERT_EQ(xrandr(right), 0);
        }
        RunningProgram saver({"/S"});
        ASSERT_TRUE(test::WaitUntil([&] { return half(0); }, 15s)) << "the saver does not show";
        if (plugInWhileRunning) {
            ASSERT_EQ(xrandr(right), 0);
        }
        EXPECT_TRUE(test::WaitUntil([&] { return half(640); }, 10s)) << "the second monitor is not covered";
        session.Xdotool({"key", "x"});
        EXPECT_EQ(saver.waitExit(5s), 0);
        ASSERT_EQ(xrandr({"--delmonitor", "RIGHT"}), 0);
    }

    // Under the X screen-saver daemon on the root window, which spans both monitors.
    ASSERT_EQ(xrandr(right), 0);
    test::ScopedEnv noDaemonWindow("XSCREENSAVER_WINDOW", "");
    RunningProgram hack({"-root"});
    EXPECT_TRUE(test::WaitUntil([&] { return half(0) && half(640); }, 15s))
        << "-root covers one monitor only";
    kill(hack.pid(), SIGTERM);
    EXPECT_EQ(hack.waitExit(5s), 0);
}

// The saver starts over the picture of the primary monitor, wherever that monitor is: here the
// right one, with the desktop in another colour on each monitor.
TEST(Monitors, TheSaverStartsOverThePrimaryMonitorsPicture)
{
    SaverSession session({.screen = "1280x480x24"});
    if (!session.running())
        GTEST_SKIP() << "Xvfb is not available";
    const auto xrandr = [](const std::vector<std::string>& arguments) {
        return RunningProgram("xrandr", arguments).waitExit(10s);
    };
    ASSERT_EQ(xrandr({"--setmonitor", "LEFT", "640/169x480/127+0+0", "none"}), 0)
        << "xrandr cannot make monitors on this server";
    ASSERT_EQ(xrandr({"--setmonitor", "*RIGHT", "640/169x480/127+640+0", "none"}), 0);
    constexpr QRgb Left = 0x123456;
    constexpr QRgb Right = 0x654321;
    session.CreateWindow(0, 0, 640, 480, Left);
    session.CreateWindow(640, 0, 640, 480, Right);
    auto s = test::CheckableScreen(session.windowsDir());
    // Random tiles keep the reveal over the desktop (fill style 2), and it takes minutes.
    s.BackgroundFileType = 4;
    s.RandomiseBackgrounds = 1;
    s.TransOnOff = 1;
    s.TransSpeed = 5;
    s.TransFillColors = 2;
    session.WriteSettings(s);
    RunningProgram saver({"/S"});
    const auto count = [&](QRgb colour) {
        return test::CountPixels(session.Screenshot(), QRect(640, 0, 640, 480), colour);
    };
    // The left monitor's colour on the right one means the saver covered it with the wrong picture.
    ASSERT_TRUE(test::WaitUntil([&] { return count(Right) < 640 * 480 || count(Left) > 0; }, 10s))
        << "the saver does not show";
    EXPECT_EQ(count(Left), 0);
    EXPECT_GT(count(Right), 640 * 480 / 2);
    session.Xdotool({"key", "x"});
    EXPECT_EQ(saver.waitExit(5s), 0);
}

} // namespace
