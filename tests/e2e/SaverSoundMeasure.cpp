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

// Successive 1.5 s WAVs at one-second holds, each left to its end: a sound ends between two screen
// changes, so the next one starts two screens after it, 2 s later, when its end is reported on
// time. The recorder leaves the sink at its own latency and times the sound as it arrives.
TEST(SaverSoundMeasure, DISABLED_ShortWavsAtOneSecondHolds)
{
    test::SaverSession session;
    ASSERT_TRUE(session.running());
    soundtest::PrivateSink sink;
    ASSERT_TRUE(sink.Loaded());
    test::TempDir sounds;
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        ASSERT_TRUE(soundtest::MakeWav(sounds / name, 1.5));
    auto s = test::CheckableScreen(session.windowsDir());
    s.TransDelay = 1;
    s.SoundOnOff = 1;
    s.SoundInterrupt = 1;
    s.SoundRandomOrder = 0;
    s.SoundDirectory = soundtest::WindowsPath(sounds.path());
    session.WriteSettings(s);
    std::vector<qint64> firsts, gaps;
    for (int run = 0; run < 5; ++run) {
        soundtest::ArrivalRecorder recorder(sink.Name());
        ASSERT_TRUE(recorder.Started());
        recorder.ListenFor(2500 + 300 * run);
        const qint64 launched = recorder.Elapsed();
        test::RunningProgram saver({"/S"});
        // The first sound's stream shows on the server once the saver has asked for the sound.
        const auto asked = [&] {
            recorder.ListenFor(10);
            const std::vector<std::string> clients = sink.PlayingClients();
            return std::find(clients.begin(), clients.end(), "Mirovane media control") != clients.end();
        };
        ASSERT_TRUE(test::WaitUntil(asked, 10s));
        const qint64 firstAsked = recorder.Elapsed();
        recorder.ListenFor(14000);
        session.Xdotool({"key", "x"});
        ASSERT_EQ(saver.waitExit(5s), 0);
        const std::vector<qint64>& onsets = recorder.Onsets();
        ASSERT_GE(onsets.size(), 3U);
        std::printf("run %d: sounds at", run);
        for (const qint64 onset : onsets)
            std::printf(" %lld", onset - launched);
        std::printf(" ms after the launch\n");
        std::printf("run %d: first stream at the server %lld ms after the launch\n", run,
                    firstAsked - launched);
        firsts.push_back(onsets.front() - firstAsked);
        for (size_t i = 2; i < onsets.size(); ++i)
            gaps.push_back(onsets[i] - onsets[i - 1]);
    }
    std::sort(firsts.begin(), firsts.end());
    std::sort(gaps.begin(), gaps.end());
    std::printf("first sound %lld ms after its stream reached the server (median; %lld..%lld);\n"
                "from the second sound on, %lld ms between sounds (median; %lld..%lld)\n",
                firsts[firsts.size() / 2], firsts.front(), firsts.back(), gaps[gaps.size() / 2], gaps.front(),
                gaps.back());
}

} // namespace
