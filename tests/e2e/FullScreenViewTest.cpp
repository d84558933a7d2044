#include "tests/e2e/SaverSession.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The Screen Designer's full-screen view on a bare X server: it places and sizes itself over the
// whole screen, shows the composed screen and ends at a key.
TEST(FullScreenView, CoversTheScreenAndClosesOnAKey)
{
    test::SaverSession session;
    if (!session.running())
        GTEST_SKIP() << "Xvfb is not available";
    session.WriteSettings(test::CheckableScreen(session.windowsDir()));
    for (const char* key : {"Escape", "x"}) {
        SCOPED_TRACE(key);
        test::RunningProgram view(MIROVANE_GALLERY, {"TfrmFullScreenView"});
        EXPECT_TRUE(test::WaitUntil([&] { return test::ShowsCheckableScreen(session.Screenshot()); }, 15s))
            << "the composed screen did not cover the screen";
        const QImage screen = session.Screenshot();
        EXPECT_EQ(screen.size(), QSize(640, 480));
        EXPECT_EQ(test::CountPixels(screen, screen.rect(), 0x0000FF), 100 * 80);
        ASSERT_TRUE(view.running());
        session.Xdotool({"key", key});
        EXPECT_EQ(view.waitExit(5s), 0);
    }
}

} // namespace
