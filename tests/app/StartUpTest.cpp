/*
 * Runs the built program with screen-saver switches and checks its exit code, output and side
 * effects. Most runs drop every display variable, so a mode that opened a window would fail.
 * MIROVANE_REPORT_MODE makes the program print the mode it chose, and MIROVANE_SYSDIR points it at
 * a temporary system directory. The last test runs the saver on an Xvfb server and watches which
 * window it activates.
 */
#include "tests/app/RunProgram.h"
#include "tests/common/RunningProgram.h"
#include "tests/common/TempDir.h"
#include "tests/common/XServer.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Arguments = std::vector<std::string>;

// Brackets each argument so that an empty one still shows: {"/p", "abc"} gives [/p][abc] and {""}
// gives [].
std::string Describe(const Arguments& arguments)
{
    std::string text;
    for (const std::string& argument : arguments)
        text += "[" + argument + "]";
    return text.empty() ? "(no argument)" : text;
}

// No display of any kind: a mode that tried to open a window would fail.
const test::Environment withoutDisplay{
    {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}};

// map::insert keeps keys that are already present, so a display variable given in `changes` wins
// over its removal.
test::Environment WithoutDisplayAnd(test::Environment changes)
{
    changes.insert(withoutDisplay.begin(), withoutDisplay.end());
    return changes;
}

TEST(StartUp, SwitchesSelectTheRunMode)
{
    struct Case {
        Arguments arguments;
        std::string report;
    };
    // Switches are read with either / or - and in any case. A handle after /S is ignored, and /c
    // takes its handle after a colon. /p, /L and /a take the handle as the next argument, where
    // text, a minus sign, trailing characters or 4294967296 leave it 0, while a leading plus is
    // accepted.
    const Case cases[] = {
        {{"/S"}, "RunMode=3 ParentWindowHandle=0 StartupForegroundWindow=recorded"},
        {{"/s"}, "RunMode=3 ParentWindowHandle=0 StartupForegroundWindow=recorded"},
        {{"-s"}, "RunMode=3 ParentWindowHandle=0 StartupForegroundWindow=recorded"},
        {{"/S", "1234"}, "RunMode=3 ParentWindowHandle=0 StartupForegroundWindow=recorded"},
        {{"/c:1234"}, "RunMode=2 ParentWindowHandle=0 StartupForegroundWindow=recorded"},
        {{}, "RunMode=1 ParentWindowHandle=0 StartupForegroundWindow=none"},
        {{"/p"}, "RunMode=0 ParentWindowHandle=0 StartupForegroundWindow=none"},
        {{"/p", "abc"}, "RunMode=4 ParentWindowHandle=0 StartupForegroundWindow=none"},
        {{"/p", "-5"}, "RunMode=4 ParentWindowHandle=0 StartupForegroundWindow=none"},
        {{"/p", "12x"}, "RunMode=4 ParentWindowHandle=0 StartupForegroundWindow=none"},
        {{"/p", "4294967296"}, "RunMode=4 ParentWindowHandle=0 StartupForegroundWindow=none"},
        {{"/p", "1234"}, "RunMode=4 ParentWindowHandle=1234 StartupForegroundWindow=none"},
        {{"/p", "+1234"}, "RunMode=4 ParentWindowHandle=1234 StartupForegroundWindow=none"},
        {{"/L", "1234"}, "RunMode=4 ParentWindowHandle=1234 StartupForegroundWindow=none"},
        {{"/x"}, "RunMode=0 ParentWindowHandle=0 StartupForegroundWindow=recorded"},
        {{"x"}, "RunMode=0 ParentWindowHandle=0 StartupForegroundWindow=recorded"},
        {{""}, "RunMode=0 ParentWindowHandle=0 StartupForegroundWindow=recorded"},
        {{"--HELP"}, "RunMode=0 ParentWindowHandle=0 StartupForegroundWindow=recorded"},
        {{"/a"}, "RunMode=0 ParentWindowHandle=0 StartupForegroundWindow=none"},
        {{"/a", "1234"}, "RunMode=5 ParentWindowHandle=1234 StartupForegroundWindow=none"},
        {{"/A", "1234", "extra"}, "RunMode=5 ParentWindowHandle=1234 StartupForegroundWindow=none"},
    };
    for (const auto& c : cases) {
        const auto result = test::RunProgram(c.arguments, WithoutDisplayAnd({{"MIROVANE_REPORT_MODE", "1"}}));
        EXPECT_EQ(result.exitCode, 0) << Describe(c.arguments);
        EXPECT_EQ(result.out, c.report + "\n") << Describe(c.arguments);
        EXPECT_EQ(result.err, "") << Describe(c.arguments);
    }
}

TEST(StartUp, ModesWithoutWorkEndSilentlyWithoutADisplay)
{
    test::TempDir emptySystem;
    // MIROVANE_SYSDIR names an empty folder, so no system library is there for the /a cases.
    const Arguments cases[] = {{"/p"}, {"/p", "abc"}, {"/p", "-5"},   {"/L", "0"},  {"/x"},
                               {"x"},  {"/a"},        {"/a", "1234"}, {"/a", "abc"}};
    for (const auto& arguments : cases) {
        const auto result = test::RunProgram(
            arguments, WithoutDisplayAnd({{"MIROVANE_SYSDIR", emptySystem.path().string()}}));
        EXPECT_EQ(result.exitCode, 0) << Describe(arguments);
        EXPECT_EQ(result.out + result.err, "") << Describe(arguments);
    }
}

TEST(StartUp, HelpAndVersionComeBeforeTheSwitches)
{
    const auto help = test::RunProgram({"--help"}, WithoutDisplayAnd({{"MIROVANE_REPORT_MODE", "1"}}));
    EXPECT_EQ(help.exitCode, 0);
    // rfind from position 0 can match only at the start, so the help text must begin with the
    // usage line even with the report mode set.
    EXPECT_EQ(help.out.rfind("Usage: mirovane", 0), 0u) << help.out;
    const auto version = test::RunProgram({"--version"}, withoutDisplay);
    EXPECT_EQ(version.exitCode, 0);
    // The expected text joins the name and the version macro at compile time.
    EXPECT_EQ(version.out, "mirovane " MIROVANE_VERSION "\n");
}

class PasswordChange : public testing::Test {
protected:
    // Places `library` as MPR.DLL in the system directory and runs the program.
    test::ProgramResult Run(const Arguments& arguments, const std::string& library)
    {
        // An empty `library` leaves whatever MPR.DLL the folder already holds; otherwise the copy
        // replaces it.
        if (!library.empty())
            std::filesystem::copy_file(library, system / "MPR.DLL",
                                       std::filesystem::copy_options::overwrite_existing);
        // The system directory is given with a trailing slash, and the record variable names the
        // file whose contents the test reads back as calls.txt.
        return test::RunProgram(arguments,
                                WithoutDisplayAnd({{"MIROVANE_SYSDIR", system.path().string() + "/"},
                                                   {"MIROVANE_TEST_MPR_RECORD", record()}}));
    }
    std::string record() const { return (system / "calls.txt").string(); }

    test::TempDir system;
};

TEST_F(PasswordChange, CallsTheSystemLibraryWithTheOwnerWindow)
{
    struct Case {
        Arguments arguments;
        std::string calls;
    };
    // The fixture's folder lasts for the whole test, so the expected calls accumulate: each case
    // adds a line only when its handle is valid, and 0, -1 or no handle add none.
    const Case cases[] = {
        {{"/a", "1234"}, "SCRSAVE 1234 0 0\n"},
        {{"-A", "77", "ignored"}, "SCRSAVE 1234 0 0\nSCRSAVE 77 0 0\n"},
        {{"/a", "0"}, "SCRSAVE 1234 0 0\nSCRSAVE 77 0 0\n"},
        {{"/a", "-1"}, "SCRSAVE 1234 0 0\nSCRSAVE 77 0 0\n"},
        {{"/a"}, "SCRSAVE 1234 0 0\nSCRSAVE 77 0 0\n"},
    };
    for (const auto& c : cases) {
        const auto result = Run(c.arguments, RECORDING_MPR);
        EXPECT_EQ(result.exitCode, 0) << Describe(c.arguments);
        EXPECT_EQ(result.out + result.err, "") << Describe(c.arguments);
        EXPECT_EQ(system.read("calls.txt"), c.calls) << Describe(c.arguments);
    }
}

TEST_F(PasswordChange, UnusableLibrariesAreIgnoredSilently)
{
    system.write("MPR.DLL", "not a library");
    // The first pass runs with the text file as MPR.DLL, and the second with OTHER_LIBRARY copied
    // over it.
    for (const std::string library : {"", OTHER_LIBRARY}) {
        const auto result = Run({"/a", "1234"}, library);
        EXPECT_EQ(result.exitCode, 0) << library;
        EXPECT_EQ(result.out + result.err, "") << library;
    }
    // No record file means that no run recorded a call.
    EXPECT_FALSE(std::filesystem::exists(record()));
}

TEST(StartUp, SaverGivesTheForegroundBackToTheWindowThatHadIt)
{
    test::XServer server;
    if (!server.running())
        GTEST_SKIP() << "Xvfb is not available";
    server.interceptActivation();
    test::ScopedWindowsDir windowsDir;
    test::TempDir runtimeDir; // a single-instance marker of its own
    test::ScopedEnv runtime("XDG_RUNTIME_DIR", runtimeDir.path().string());
    test::ScopedEnv display("DISPLAY", server.name());
    test::ScopedEnv platform("QT_QPA_PLATFORM", "xcb");
    test::ScopedEnv leaks("LSAN_OPTIONS", "suppressions=" MIROVANE_SOURCE_DIR "/tests/lsan.supp");
    // The saver runs until a key reaches it; keys go on until it has taken the keyboard.
    const auto runSaverUntilAKey = [&] {
        test::RunningProgram saver({"/s"});
        // Up to 50 key presses, each followed by up to 200 ms of waiting, before a last 5 s wait
        // whose result is returned.
        for (int attempt = 0; attempt < 50 && saver.running(); ++attempt) {
            test::RunningProgram::Run("xdotool", {"key", "x"});
            saver.waitExit(200ms);
        }
        return saver.waitExit(5s);
    };

    EXPECT_EQ(runSaverUntilAKey(), 0);
    // With no active window set, the saver must not ask to activate any window within 300 ms.
    EXPECT_EQ(server.nextActivationRequest(300ms), std::nullopt) << "no window had the foreground";

    // Once the test marks a window active, the saver must ask for that same window when it ends.
    server.setActiveWindow(0x200003);
    EXPECT_EQ(runSaverUntilAKey(), 0);
    EXPECT_EQ(server.nextActivationRequest(5s), 0x200003u);
}

} // namespace
