#include "tests/e2e/SaverSession.h"

#include "tests/common/SlowMetafile.h"

#include "platform/DriveTable.h"

#include <QDir>
#include <QLibraryInfo>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>

namespace {

using namespace std::chrono_literals;
using test::RunningProgram;
using test::SaverSession;

class FullScreen : public testing::Test {
protected:
    void SetUp() override
    {
        if (!session.running())
            GTEST_SKIP() << "Xvfb is not available";
        session.WriteSettings(test::CheckableScreen(session.windowsDir()));
    }

    // Starts /S and waits until the screen shows the composed first screen.
    std::unique_ptr<RunningProgram> StartSaver()
    {
        auto saver = std::make_unique<RunningProgram>(std::vector<std::string>{"/S"});
        EXPECT_TRUE(test::WaitUntil([&] { return test::ShowsCheckableScreen(session.Screenshot()); }, 15s))
            << "the first screen did not appear";
        return saver;
    }

    SaverSession session;
};

TEST_F(FullScreen, ShowsTheComposedScreenAndEndsAtAKey)
{
    struct Case {
        const char* name;
        uint8_t transitions;
        int fillStyle;
    };
    for (const Case& c : {Case{"plain", 0, 0}, Case{"black erase", 1, 0}, Case{"over the desktop", 1, 2}}) {
        SCOPED_TRACE(c.name);
        auto s = test::CheckableScreen(session.windowsDir());
        s.TransOnOff = c.transitions;
        s.TransFillColors = c.fillStyle;
        s.TransSpeed = 0;
        s.TransDelay = 600;
        session.WriteSettings(s);
        auto saver = StartSaver();
        const QImage screen = session.Screenshot();
        EXPECT_EQ(screen.size(), QSize(640, 480));
        // The picture is centred at its natural size.
        EXPECT_EQ(test::CountPixels(screen, QRect(0, 0, 640, 480), 0x0000FF), 100 * 80);
        ASSERT_TRUE(saver->running());
        session.Xdotool({"key", "x"});
        EXPECT_EQ(saver->waitExit(1s), 0);
    }
}

TEST_F(FullScreen, TheDesktopStaysWhereNothingWasDrawnYet)
{
    constexpr QRgb Desktop = 0x123456;
    constexpr QRgb Black = 0x000000;
    session.CreateWindow(0, 0, 640, 480, Desktop);
    const auto drawn = [&] {
        const QImage screen = session.Screenshot();
        return 640 * 480 - test::CountPixels(screen, screen.rect(), Desktop) -
               test::CountPixels(screen, screen.rect(), Black);
    };
    for (const int fillStyle : {2, 0}) {
        SCOPED_TRACE(fillStyle);
        auto s = test::CheckableScreen(session.windowsDir());
        // Random tiles keep fill style 2: with one unchanging screen it would become 0.
        s.BackgroundFileType = 4;
        s.RandomiseBackgrounds = 1;
        s.TransOnOff = 1;
        s.TransSpeed = 5; // a reveal of minutes
        s.TransFillColors = fillStyle;
        session.WriteSettings(s);
        RunningProgram saver({"/S"});
        ASSERT_TRUE(test::WaitUntil([&] { return drawn() > 0; }, 10s)) << "the reveal began";
        const QImage screen = session.Screenshot();
        const int desktop = test::CountPixels(screen, screen.rect(), Desktop);
        if (fillStyle == 2)
            EXPECT_GT(desktop, 640 * 480 / 2) << "revealed over the desktop picture";
        else
            EXPECT_EQ(desktop, 0) << "the screen first turns black";
        session.Xdotool({"key", "x"});
        EXPECT_EQ(saver.waitExit(1s), 0);
    }
}

// Under GNOME, Qt loads GTK's theme plug-in, which takes tens of milliseconds to start; the saver
// draws every pixel itself and does without it.
TEST_F(FullScreen, StartsWithoutTheDesktopTheme)
{
    if (QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platformthemes").isEmpty(QDir::Files))
        GTEST_SKIP() << "no theme plug-in is installed";
    test::ScopedEnv desktop("XDG_CURRENT_DESKTOP", "GNOME");
    auto saver = StartSaver();
    std::ifstream maps("/proc/" + std::to_string(saver->pid()) + "/maps");
    const std::string mapped{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
    EXPECT_EQ(mapped.find("/platformthemes/"), std::string::npos);
    session.Xdotool({"key", "x"});
    EXPECT_EQ(saver->waitExit(1s), 0);
}

TEST_F(FullScreen, AButtonPressEndsItAndTheSixthLargeMoveToo)
{
    {
        auto saver = StartSaver();
        session.Xdotool({"click", "1"});
        EXPECT_EQ(saver->waitExit(1s), 0) << "a press ends the saver";
    }
    session.Xdotool({"mousemove", "3", "3"});
    auto saver = StartSaver();
    // Jitter of up to 5 pixels never counts; the last position starts at (0, 0).
    for (const char* xy : {"5", "0", "5", "1", "5", "0", "5"}) {
        session.Xdotool({"mousemove", xy, xy});
        std::this_thread::sleep_for(60ms);
    }
    for (int move = 1; move <= 5; ++move) {
        session.Xdotool({"mousemove", std::to_string(5 + 10 * move), "5"});
        std::this_thread::sleep_for(60ms);
    }
    EXPECT_EQ(saver->waitExit(1s), std::nullopt) << "five moves of 10 pixels leave it running";
    session.Xdotool({"mousemove", "65", "5"});
    EXPECT_EQ(saver->waitExit(1s), 0) << "the sixth ends it";
}

TEST_F(FullScreen, AButtonReleaseCountsLikeAMove)
{
    // The button goes down before the saver starts, so that only its release reaches the saver.
    session.Xdotool({"mousemove", "3", "3"});
    session.Xdotool({"mousedown", "1"});
    auto saver = StartSaver();
    for (int move = 1; move <= 5; ++move) {
        session.Xdotool({"mousemove", std::to_string(3 + 10 * move), "3"});
        std::this_thread::sleep_for(60ms);
    }
    EXPECT_EQ(saver->waitExit(500ms), std::nullopt);
    session.Xdotool({"mouseup", "1"});
    EXPECT_EQ(saver->waitExit(1s), 0);
}

TEST_F(FullScreen, ASecondSaverEndsAtOnceAndTheFirstGoesOn)
{
    auto first = StartSaver();
    RunningProgram second({"/S"});
    EXPECT_EQ(second.waitExit(2s), 0);
    EXPECT_TRUE(first->running());
    EXPECT_TRUE(test::ShowsCheckableScreen(session.Screenshot()));
    session.Xdotool({"key", "Escape"});
    EXPECT_EQ(first->waitExit(1s), 0);
    // The marker goes with the first saver: a new one runs again.
    auto third = StartSaver();
    EXPECT_TRUE(third->running());
}

TEST_F(FullScreen, APasswordCheckThatRefusesKeepsTheSaverRunning)
{
    test::TempDir system;
    std::filesystem::copy_file(RECORDING_PASSWORD, system / "PASSWORD.CPL");
    test::ScopedEnv systemDir("MIROVANE_SYSDIR", system.path().string());
    test::ScopedEnv log("TEST_PASSWORD_LOG", (system / "asked").string());
    {
        test::ScopedEnv refuse("TEST_PASSWORD_ANSWER", "0");
        // A reveal that takes minutes: the check ends it and the whole screen comes back.
        auto s = test::CheckableScreen(session.windowsDir());
        s.TransOnOff = 1;
        s.TransSpeed = 5;
        session.WriteSettings(s);
        RunningProgram saver({"/S"});
        std::this_thread::sleep_for(1500ms);
        EXPECT_FALSE(test::ShowsCheckableScreen(session.Screenshot()));
        session.Xdotool({"key", "x"});
        EXPECT_TRUE(test::WaitUntil([&] { return std::filesystem::exists(system / "asked"); }, 2s));
        EXPECT_TRUE(test::WaitUntil([&] { return test::ShowsCheckableScreen(session.Screenshot()); }, 1s))
            << "the screen is restored whole after the check";
        EXPECT_EQ(saver.waitExit(1s), std::nullopt) << "a refused check lets the saver go on";
        // The allowance is full again: five large moves do not end it.
        for (int move = 1; move <= 5; ++move) {
            session.Xdotool({"mousemove", std::to_string(100 + 20 * move), "100"});
            std::this_thread::sleep_for(60ms);
        }
        EXPECT_EQ(saver.waitExit(500ms), std::nullopt);
    }
    std::filesystem::remove(system / "asked");
    session.WriteSettings(test::CheckableScreen(session.windowsDir()));
    test::ScopedEnv accept("TEST_PASSWORD_ANSWER", "1");
    auto saver = StartSaver();
    session.Xdotool({"key", "x"});
    EXPECT_EQ(saver->waitExit(1s), 0);
    std::ifstream asked(system / "asked");
    unsigned long window = 0;
    EXPECT_TRUE(asked >> window);
    EXPECT_NE(window, 0u) << "the check is asked with the saver's window";
}

// The window holds the keyboard before the first screen is composed, and composing never keeps
// it from hearing a key: a key ends the saver long before a slow first screen would be done.
TEST_F(FullScreen, AKeyWhileTheFirstScreenIsComposedEndsIt)
{
    auto s = test::CheckableScreen(session.windowsDir());
    const auto picture = session.windowsDir() / "slow.wmf";
    // Drawing this takes ten seconds and more.
    std::ofstream(picture, std::ios::binary) << test::SlowMetafile(150000);
    s.FileType = 5;
    s.MainImageName = platform::ToWindowsPath(picture.string()).value_or("");
    session.WriteSettings(s);
    RunningProgram saver({"/S"});
    ASSERT_TRUE(test::WaitUntil([&] { return session.FullScreenWindowShown(); }, 15s));
    std::this_thread::sleep_for(500ms);
    const QImage screen = session.Screenshot();
    ASSERT_EQ(test::CountPixels(screen, screen.rect(), 0x00FF00), 0)
        << "the first screen is still being composed";
    session.Xdotool({"key", "x"});
    EXPECT_EQ(saver.waitExit(2s), 0);
}

// Qt cannot paint a window on a display of 256 colours; the saver draws there all the same.
TEST(FullScreenOnAnEightBitDisplay, ShowsTheComposedScreenAndEndsAtAKey)
{
    SaverSession session({.screen = "640x480x8"});
    if (!session.running())
        GTEST_SKIP() << "Xvfb is not available";
    session.WriteSettings(test::CheckableScreen(session.windowsDir()));
    RunningProgram saver({"/S"});
    EXPECT_TRUE(test::WaitUntil([&] { return test::ShowsCheckableScreen(session.Screenshot()); }, 15s));
    session.Xdotool({"key", "x"});
    EXPECT_EQ(saver.waitExit(2s), 0);
}

// A server with no other client resets whenever its last client leaves, the saver's own check
// of the display included.
TEST(FullScreenOnABareServer, EveryStartShowsTheSaver)
{
    SaverSession session({.holdsConnection = false});
    if (!session.running())
        GTEST_SKIP() << "Xvfb is not available";
    session.WriteSettings(test::CheckableScreen(session.windowsDir()));
    for (int start = 1; start <= 20; ++start) {
        SCOPED_TRACE(start);
        RunningProgram saver({"/S"});
        // The test's own connections wait until the saver has made its own.
        ASSERT_EQ(saver.waitExit(1s), std::nullopt) << "the saver could not open the display";
        ASSERT_TRUE(test::WaitUntil([&] { return test::ShowsCheckableScreen(session.Screenshot()); }, 15s));
        session.Xdotool({"key", "x"});
        ASSERT_EQ(saver.waitExit(2s), 0);
    }
}

// The offscreen platform refuses every grab, as window systems other than X11 do.
TEST(FullScreenWithoutGrabs, SaysSoOnceAndEndsAtATerminationSignal)
{
    test::ScopedWindowsDir windowsDir;
    test::TempDir runtimeDir;
    test::ScopedEnv runtime("XDG_RUNTIME_DIR", runtimeDir.path().string());
    test::ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
    const std::string errors = (runtimeDir / "errors.txt").string();
    RunningProgram saver({"/S"}, errors);
    std::this_thread::sleep_for(2s);
    kill(saver.pid(), SIGTERM);
    EXPECT_EQ(saver.waitExit(5s), 0);
    std::map<std::string, int> lines;
    std::ifstream said(errors);
    for (std::string line; std::getline(said, line);)
        ++lines[line];
    for (const auto& [line, count] : lines)
        EXPECT_EQ(count, 1) << line;
}

TEST_F(FullScreen, ATerminationSignalEndsItCleanly)
{
    auto saver = StartSaver();
    kill(saver->pid(), SIGTERM);
    EXPECT_EQ(saver->waitExit(2s), 0);
}

} // namespace
