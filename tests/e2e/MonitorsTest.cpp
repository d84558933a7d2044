#include "tests/e2e/SaverSession.h"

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

// Two monitors side by side on one wide screen: both show the saver, and a key ends it.
TEST(Monitors, EveryMonitorShowsTheSaver)
{
    SaverSession session("1280x480x24");
    if (!session.running())
        GTEST_SKIP() << "Xvfb is not available";
    RunningProgram left("xrandr", {"--setmonitor", "LEFT", "640/169x480/127+0+0", "none"});
    ASSERT_EQ(left.waitExit(10s), 0) << "xrandr cannot make monitors on this server";
    RunningProgram right("xrandr", {"--setmonitor", "RIGHT", "640/169x480/127+640+0", "none"});
    ASSERT_EQ(right.waitExit(10s), 0);
    session.WriteSettings(test::CheckableScreen(session.windowsDir()));
    RunningProgram saver({"/S"});
    const auto bothHalves = [&] {
        const QImage screen = session.Screenshot();
        return test::ShowsCheckableScreen(screen.copy(0, 0, 640, 480)) &&
               test::ShowsCheckableScreen(screen.copy(640, 0, 640, 480));
    };
    EXPECT_TRUE(test::WaitUntil(bothHalves, 15s)) << "the saver does not cover both monitors";
    session.Xdotool({"key", "x"});
    EXPECT_EQ(saver.waitExit(5s), 0);
}

} // namespace
