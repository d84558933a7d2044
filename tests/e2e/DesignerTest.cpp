#include "platform/DriveTable.h"
#include "settings/HintKeys.h"
#include "tests/app/RunProgram.h"
#include "tests/e2e/SaverSession.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace std::chrono_literals;

std::string Contents(const std::filesystem::path& file)
{
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// Whether the screen shows the snapshot, but for the edges of letters, which the display's font
// settings may smooth another way: 99 of 100 pixels alike.
bool Resembles(const QImage& screen, const QImage& snapshot)
{
    if (screen.size() != snapshot.size())
        return false;
    int differing = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            differing += screen.pixel(x, y) != snapshot.pixel(x, y);
    return differing * 100 < screen.width() * screen.height();
}

// Places in the designer window at the default size.
struct Place {
    const char* x;
    const char* y;
};
constexpr Place Delay{"565", "58"};
constexpr Place TopMessage{"427", "109"};
constexpr Place MainImages{"485", "187"};
constexpr Place Backgrounds{"485", "212"};
constexpr Place AddScreen{"96", "237"};

// A person builds a design of three screens in the Screen Designer with the mouse and the keyboard,
// saves it through the save dialog and closes the window; with designer mode on, the saver then
// shows the three screens in their order, each as the saver's own snapshot of it.
TEST(Designer, BuildsADesignThatTheSaverPlaysInOrder)
{
    test::SaverSession session;
    if (!session.running())
        GTEST_SKIP() << "Xvfb is not available";
    settings::DisableHint(settings::HintScreenDesignerRun);
    const std::filesystem::path output = session.windowsDir() / "exchange.txt";
    test::RunningProgram gallery(
        "sh", {"-c", std::string("exec \"$0\" TfrmDesigner >\"$1\""), MIROVANE_GALLERY, output.string()});

    const auto at = [&](Place place, std::vector<std::string> then) {
        std::vector<std::string> arguments{
            "search", "--sync", "--onlyvisible", "--name", "^Screen Designer", "mousemove", "--window", "%1",
            place.x,  place.y,  "click",         "1"};
        session.Xdotool(arguments);
        // Keys go to the focused window, not to the one found: a window that a key closes must
        // not take the key's release with it.
        if (!then.empty())
            session.Xdotool(then);
    };
    // The gallery opens its sample design; File, New starts an empty one.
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
    ASSERT_EQ(gallery.waitExit(10s), 0);
    const std::string windowsPath = platform::ToWindowsPath(design.string()).value_or("?");
    EXPECT_NE(Contents(output).find("TfrmDesigner closed: designer on, path " + windowsPath),
              std::string::npos)
        << Contents(output);

    settings::TScrnSavSettings stored;
    stored.Read();
    stored.ScreenDesignerOnOff = 1;
    stored.ScreenDesignerFilePath = windowsPath;
    stored.ScreenDesignRandom = 0;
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
                if (Resembles(screen, screens[size_t(i)]) && (seen.empty() || seen.back() != i + 1))
                    seen.push_back(i + 1);
            return seen.size() >= 4;
        },
        20s);
    EXPECT_TRUE(saver.running());
    ASSERT_GE(seen.size(), 3u) << testing::PrintToString(seen);
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 3), (std::vector<int>{1, 2, 3}));
}

} // namespace
