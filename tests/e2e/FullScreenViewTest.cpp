#include "tests/e2e/SaverSession.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The Screen Designer's full-screen view on a bare X server: it places and sizes itself over the
// whole screen, shows the composed screen at the display's own pixels (a scaled desktop too) and
// ends at a key.
TEST(FullScreenView, CoversTheScreenAndClosesOnAKey)
{
    test::SaverSession session;
    if (!session.running())
        GTEST_SKIP() << "Xvfb is not available";
    session.WriteSettings(test::CheckableScreen(session.windowsDir()));
    const std::pair<const char*, const char*> runs[] = {{"Escape", "1"}, {"x", "2"}};
    for (const auto& [key, scale] : runs) {
        SCOPED_TRACE(std::string(key) + ", scale " + scale);
        test::ScopedEnv scaled("QT_SCALE_FACTOR", scale);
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
