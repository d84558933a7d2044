#include "platform/DriveTable.h"
#include "settings/HintKeys.h"
#include "tests/app/RunProgram.h"
#include "tests/e2e/SaverSession.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Places in the designer window at the default size.
using test::Place;
constexpr Place Delay{"565", "58"};
constexpr Place TopMessage{"427", "109"};
constexpr Place MainImages{"485", "187"};
constexpr Place Backgrounds{"485", "212"};
constexpr Place AddScreen{"96", "237"};
// And in Quick Setup.
constexpr Place DesignerButton{"52", "431"};
constexpr Place QuickSetupOk{"234", "431"};

// A person opens the Screen Designer from Quick Setup, builds a design of three screens with the
// mouse and the keyboard, saves it through the save dialog, closes the window and presses OK; the
// saver then shows the three screens in their order, each as the saver's own snapshot of it.
TEST(Designer, BuildsADesignThatTheSaverPlaysInOrder)
{
    test::SaverSession session;
    if (!session.running())
        GTEST_SKIP() << "Xvfb is not available";
    for (const char* hint :
         {settings::HintIntroMessage, settings::HintScreenDesignerMessage, settings::HintScreenDesignerRun})
        settings::DisableHint(hint);
    test::RunningProgram quickSetup(std::vector<std::string>{});
    session.Click("Quick Setup", DesignerButton);

    const auto at = [&](Place place, std::vector<std::string> then) {
        session.Click("^Screen Designer", place);
        // Keys go to the focused window, not to the one found: a window that a key closes must
        // not take the key's release with it.
        if (!then.empty())
            session.Xdotool(then);
    };
    // File, New switches designer mode on.
    at({"130", "120"}, {"key", "ctrl+n"});
    at(Delay, {"key", "ctrl+a", "type", "1"});
    at(TopMessage, {"type", "ONE"});
    session.Xdotool({"key", "Return"});
    at(MainImages, {"type", "D"});
    session.Xdotool({"key", "Return"});
    at(AddScreen, {});
    at(TopMessage, {"type", "TWO"});
    session.Xdotool({"key", "Return"});
    at(Backgrounds, {"type", "B"});
    session.Xdotool({"key", "Return"});
    at(AddScreen, {});
    at(TopMessage, {"type", "THREE"});
    session.Xdotool({"key", "Return", "ctrl+s"});
    const std::filesystem::path design = session.windowsDir() / "show.mrv";
    session.Xdotool({"search", "--sync", "--onlyvisible", "--name", "Save Mirovane File", "sleep", "0.5",
                     "type", design.string()});
    session.Xdotool({"key", "Return"});
    ASSERT_TRUE(test::WaitUntil([&] { return std::filesystem::exists(design); }, 10s)) << "nothing was saved";
    EXPECT_EQ(std::filesystem::file_size(design), 3u * 2616);
    at({"130", "120"}, {"key", "ctrl+q"});
    session.Click("Quick Setup", QuickSetupOk);
    ASSERT_EQ(quickSetup.waitExit(10s), 0);

    settings::TScrnSavSettings stored;
    ASSERT_TRUE(stored.Read());
    EXPECT_EQ(stored.ScreenDesignerOnOff, 1);
    EXPECT_EQ(stored.ScreenDesignerFilePath, platform::ToWindowsPath(design.string()).value_or("?"));
    EXPECT_EQ(stored.ScreenDesignRandom, 0);
    // Screens without transitions, so that each shows whole at once.
    stored.TransOnOff = 0;
    session.WriteSettings(stored);
    std::vector<QImage> screens;
    const std::string shot = (session.windowsDir() / "shot.png").string();
    for (const char* screen : {"1", "2", "3"}) {
        const auto result = test::RunProgram({"--snapshot", shot, "--size", "640x480", "--screen", screen},
                                             {{"DISPLAY", std::nullopt}});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        screens.push_back(QImage(QString::fromStdString(shot)).convertToFormat(QImage::Format_RGB32));
    }
    ASSERT_NE(screens[0], screens[1]);
    ASSERT_NE(screens[1], screens[2]);

    // The pointer rests where the saver starts, so that no move of it ends the saver.
    session.Xdotool({"mousemove", "320", "240", "sleep", "0.5"});
    test::RunningProgram saver({"/S"});
    std::vector<int> seen;
    test::WaitUntil(
        [&] {
            const QImage screen = session.Screenshot().convertToFormat(QImage::Format_RGB32);
            for (int i = 0; i < 3; ++i)
                if (test::Resembles(screen, screens[size_t(i)]) && (seen.empty() || seen.back() != i + 1))
                    seen.push_back(i + 1);
            return seen.size() >= 4;
        },
        20s);
    EXPECT_TRUE(saver.running());
    ASSERT_GE(seen.size(), 3u) << testing::PrintToString(seen);
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 3), (std::vector<int>{1, 2, 3}));
}

} // namespace
