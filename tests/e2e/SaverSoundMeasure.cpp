// Figures, not tests: run by hand with
//   test_e2e --gtest_also_run_disabled_tests --gtest_filter='*SaverSoundMeasure*'
// against a sound server (tests/pulse-server).
#include "tests/e2e/SaverSession.h"
#include "tests/sound/SoundTestSupport.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// From a key press to the end of the process while an MP3 plays into a sink nobody records, whose
// server takes a new stream only at its next wake-up.
TEST(SaverSoundMeasure, DISABLED_KeyToEndWithAnMp3Playing)
{
    test::SaverSession session;
    ASSERT_TRUE(session.running());
    soundtest::PrivateSink sink;
    ASSERT_TRUE(sink.Loaded());
    test::TempDir sounds;
    ASSERT_TRUE(soundtest::MakeMp3(sounds / "tone.mp3", 10));
    auto s = test::CheckableScreen(session.windowsDir());
    s.SoundOnOff = 1;
    s.SoundDirectory = soundtest::WindowsPath(sounds.path());
    session.WriteSettings(s);
    std::vector<qint64> ends;
    for (int run = 0; run < 5; ++run) {
        test::RunningProgram saver({"/S"});
        const auto playing = [&] {
            const std::vector<std::string> clients = sink.PlayingClients();
            return std::find(clients.begin(), clients.end(), "Mirovane MPEG audio") != clients.end();
        };
        ASSERT_TRUE(soundtest::WaitFor(playing, 10000));
        soundtest::Wait(200 + 200 * run);
        QElapsedTimer timer;
        timer.start();
        session.Xdotool({"key", "x"});
        ASSERT_EQ(saver.waitExit(5s), 0);
        ends.push_back(timer.elapsed());
    }
    std::sort(ends.begin(), ends.end());
    std::printf("key to the end of the saver with an MP3 playing: %lld ms (median), %lld ms (max)\n", ends[2],
                ends.back());
}

} // namespace
