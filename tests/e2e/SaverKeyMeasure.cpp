// Figures, not tests: run by hand with
//   test_e2e --gtest_also_run_disabled_tests --gtest_filter='*SaverKeyMeasure*'
// $MIROVANE_MEASURED names the program to measure (the built one by default).
#include "tests/e2e/SaverSession.h"

#include "platform/DriveTable.h"
#include "tests/common/SlowMetafile.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// `name` also becomes the test's name suffix through the generator in INSTANTIATE_TEST_SUITE_P.
struct KeyCase {
    const char* name;
    bool later; // the slow screen follows a quick one after a hold of one second
};

class SaverKeyMeasure : public testing::TestWithParam<KeyCase> {};

// From a key press to the end of the process while a screen that takes seconds is composed.
TEST_P(SaverKeyMeasure, DISABLED_KeyToExitWhileAScreenIsComposed)
{
    const char* measured = std::getenv("MIROVANE_MEASURED");
    // An empty MIROVANE_MEASURED falls back to the built program, just as an unset one does.
    const std::string program = measured && *measured ? measured : MIROVANE_EXE;
    test::SaverSession session;
    // The test asserts rather than skips, so a run by hand without Xvfb fails visibly.
    ASSERT_TRUE(session.running());
    auto s = test::CheckableScreen(session.windowsDir());
    const auto pictures = session.windowsDir() / "pictures";
    std::filesystem::create_directories(pictures);
    std::ofstream(pictures / "a.wmf", std::ios::binary) << test::SlowMetafile(1);
    std::ofstream(pictures / "b.wmf", std::ios::binary) << test::SlowMetafile(150000);
    s.FileType = 5;
    if (GetParam().later) {
        // In the later case the main image is the directory holding both metafiles, with a
        // one-second hold between screens.
        s.MainImageName = platform::ToWindowsPath(pictures.string()).value_or("");
        s.MainSingleFileOrDirectory = 3;
        s.MainDirRandomOrSort = 0;
        s.TransDelay = 1;
    } else {
        s.MainImageName = platform::ToWindowsPath((pictures / "b.wmf").string()).value_or("");
    }
    session.WriteSettings(s);
    std::vector<qint64> ends;
    // Five runs, so once sorted, ends[2] is the median printed below.
    for (int run = 0; run < 5; ++run) {
        test::RunningProgram saver(program, {"/S"});
        ASSERT_TRUE(test::WaitUntil([&] { return session.FullScreenWindowShown(); }, 15s));
        if (GetParam().later) {
            ASSERT_TRUE(test::WaitUntil(
                [&] {
                    const QImage screen = session.Screenshot();
                    // Green from the checkable screen's background shows that the first screen has
                    // been composed. The 1.5 s sleep then outlasts the 1 s hold, so the slow
                    // screen is being composed when the key arrives.
                    return test::CountPixels(screen, screen.rect(), 0x00FF00) > 0;
                },
                15s));
            std::this_thread::sleep_for(1500ms);
        } else {
            std::this_thread::sleep_for(500ms);
        }
        // The timer starts before xdotool is launched, so each figure also includes xdotool's own
        // start-up time.
        QElapsedTimer timer;
        timer.start();
        session.Xdotool({"key", "x"});
        // The 120 s limit lets a composition that ignores the key still be timed instead of
        // failing early.
        ASSERT_EQ(saver.waitExit(120s), 0);
        ends.push_back(timer.elapsed());
    }
    std::sort(ends.begin(), ends.end());
    std::printf("%s: key to the end of the saver %lld ms (median), %lld to %lld ms\n", GetParam().name,
                ends[2], ends.front(), ends.back());
}

INSTANTIATE_TEST_SUITE_P(Screens, SaverKeyMeasure,
                         testing::Values(KeyCase{"FirstScreen", false}, KeyCase{"LaterScreen", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
