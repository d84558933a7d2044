#include "platform/DriveTable.h"
#include "settings/HintKeys.h"
#include "tests/app/RunProgram.h"
#include "tests/e2e/SaverSession.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

constexpr const char* QuickSetup = "Mirovane  Quick Setup   Ver. 1.8.3";

// Places in the Quick Setup window and in the transitions dialog at their default sizes.
using test::Place;
constexpr Place MainImages{"80", "170"};
constexpr Place TopMessage{"184", "265"};
constexpr Place Backgrounds{"150", "366"};
constexpr Place PreferencesButton{"299", "352"};
constexpr Place OkButton{"234", "431"};
constexpr Place CancelButton{"319", "431"};
constexpr Place SlowerSpeed{"229", "238"};
constexpr Place RandomBackgrounds{"23", "71"};
constexpr Place TransitionsOk{"84", "381"};
constexpr Place FirstFile{"40", "282"};

// A person's session with the program as it starts: the introduction closed with Enter.
struct QuickSetupRun {
    explicit QuickSetupRun(const test::SaverSession& session) : session(session)
    {
        session.Xdotool(
            {"search", "--sync", "--onlyvisible", "--name", "^Helpful Hint", "windowfocus", "--sync"});
        session.Xdotool({"key", "Return"});
        session.Xdotool({"search", "--sync", "--onlyvisible", "--name", QuickSetup});
    }

    // The window as it shows, with the pointer away so that no tooltip covers it.
    QImage Picture() const
    {
        session.Xdotool({"mousemove", "0", "0", "sleep", "0.5"});
        const unsigned long window = session.ShownWindow(QuickSetup);
        return window != 0 ? session.Screenshot(window) : QImage();
    }

    const test::SaverSession& session;
    test::RunningProgram program{std::vector<std::string>{}};
};

// With an empty Windows directory a person closes the introduction, picks another built-in picture
// and then a photo of their own through "Load your own...", the next background tile, a new top
// message and a slower speed, and presses OK. The saver then shows that screen, and Quick Setup
// shows the same choices when it opens again.
TEST(QuickSetup, ChoicesMadeWithMouseAndKeysAreWhatTheSaverAndTheNextRunShow)
{
    test::SaverSession session;
    if (!session.running())
        GTEST_SKIP() << "Xvfb is not available";
    const std::filesystem::path photos = session.windowsDir() / "photos";
    std::filesystem::create_directory(photos);
    QImage photo(800, 600, QImage::Format_RGB32);
    photo.fill(QColor(0x20, 0x60, 0xC0));
    QPainter(&photo).fillRect(250, 150, 300, 300, QColor(0xF0, 0xD0, 0x20));
    ASSERT_TRUE(photo.save(QString::fromStdString((photos / "photo.jpg").string()), "JPEG", 95));
    // The selectors start on drive C:.
    const test::ScopedEnv drives("MIROVANE_DRIVES", "C=" + photos.string() + ";Z=/");

    QImage chosen;
    {
        QuickSetupRun run(session);
        session.Click(QuickSetup, MainImages);
        session.Xdotool({"key", "Down"});
        session.Xdotool({"key", "alt+Down", "sleep", "0.5", "key", "Home", "Down", "Return"});
        session.Click("Image or Directory Selector", FirstFile);
        session.Xdotool({"key", "Return"});
        session.Click(QuickSetup, Backgrounds);
        session.Xdotool({"key", "Down"});
        session.Click(QuickSetup, TopMessage);
        session.Xdotool({"key", "ctrl+a", "type", "HELLO WORLD"});
        session.Xdotool({"key", "Return"});
        session.Click(QuickSetup, PreferencesButton);
        session.Click("Screen Saver Preferences", SlowerSpeed);
        session.Click("Screen Saver Preferences", SlowerSpeed);
        session.Click("Screen Saver Preferences", RandomBackgrounds);
        session.Click("Screen Saver Preferences", TransitionsOk);
        chosen = run.Picture();
        session.Click(QuickSetup, OkButton);
        ASSERT_EQ(run.program.waitExit(10s), 0);
    }

    settings::TScrnSavSettings stored;
    ASSERT_TRUE(stored.Read());
    EXPECT_EQ(stored.TopMessage, "HELLO WORLD");
    EXPECT_EQ(stored.MainImageName, platform::ToWindowsPath((photos / "photo.jpg").string()).value_or("?"));
    EXPECT_EQ(stored.FileType, 6);
    EXPECT_EQ(stored.BackgroundName, "back3");
    EXPECT_EQ(stored.BackgroundFileType, 4);
    EXPECT_EQ(stored.RandomiseBackgrounds, 0);
    EXPECT_EQ(stored.TransSpeed, 2);

    const std::string shot = (session.windowsDir() / "shot.png").string();
    const auto snapshot =
        test::RunProgram({"--snapshot", shot, "--size", "640x480"}, {{"DISPLAY", std::nullopt}});
    ASSERT_EQ(snapshot.exitCode, 0) << snapshot.err;
    const QImage expected(QString::fromStdString(shot));
    {
        session.Xdotool({"mousemove", "320", "240", "sleep", "0.5"});
        test::RunningProgram saver({"/S"});
        EXPECT_TRUE(test::WaitUntil([&] { return test::Resembles(session.Screenshot(), expected); }, 20s))
            << "the saver never showed the screen set up";
    }

    QuickSetupRun again(session);
    EXPECT_TRUE(test::Resembles(again.Picture(), chosen)) << "Quick Setup opened with other choices";
    session.Click(QuickSetup, CancelButton);
    EXPECT_EQ(again.program.waitExit(10s), 0);
}

// Started with /C, Quick Setup stays over the window that was active when it started and gives
// that window the foreground back when it closes.
TEST(QuickSetup, IsOwnedByTheWindowThatWasActive)
{
    test::SaverSession session;
    if (!session.running())
        GTEST_SKIP() << "Xvfb is not available";
    settings::DisableHint(settings::HintIntroMessage);
    const unsigned long owner = session.CreateWindow(0, 0, 200, 100, 0x808080);
    session.server().setActiveWindow(uint32_t(owner));

    test::RunningProgram program({"/C"});
    ASSERT_TRUE(test::WaitUntil([&] { return session.ShownWindow(QuickSetup) != 0; }, 10s));
    EXPECT_EQ(session.TransientFor(session.ShownWindow(QuickSetup)), owner);

    // Standing in for the window manager from here on, the server no longer maps windows.
    session.server().interceptActivation();
    session.Click(QuickSetup, CancelButton);
    EXPECT_EQ(program.waitExit(10s), 0);
    bool givenBack = false;
    for (auto request = session.server().nextActivationRequest(5s); request && !givenBack;
         request = session.server().nextActivationRequest(5s))
        givenBack = *request == owner;
    EXPECT_TRUE(givenBack) << "the owner did not get the foreground back";
}

} // namespace
