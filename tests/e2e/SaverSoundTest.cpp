/*
 * Runs the saver under a private X server with one generated sound in its sound folder, and checks
 * through a private sound sink what the program sends there. The first test records the sink and
 * measures the sound's pitch while the screen still shows. The second suspends the sink and checks
 * that a key still ends the saver within a second.
 */
#include "tests/e2e/SaverSession.h"
#include "tests/sound/SoundTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The running saver plays the first screen's sound from the sound folder.
TEST(SaverSound, TheFirstScreenSoundsFromTheSoundFolder)
{
    test::SaverSession session;
    // Without Xvfb the test is skipped; a missing sound server is a failure instead.
    if (!session.running())
        GTEST_SKIP() << "Xvfb is not available";
    soundtest::PrivateSink sink;
    ASSERT_TRUE(sink.Loaded()) << "no sound server: run the tests through tests/run-tests";
    test::TempDir sounds;
    ASSERT_TRUE(soundtest::MakeWav(sounds / "tone.wav", 4, "sine 440"));
    auto s = test::CheckableScreen(session.windowsDir());
    s.SoundOnOff = 1;
    s.SoundDirectory = soundtest::WindowsPath(sounds.path());
    session.WriteSettings(s);

    soundtest::Recorder recorder(sink.Name());
    ASSERT_TRUE(recorder.Started());
    // The recorder's time before the launch, so only sound arriving after it counts as the
    // saver's.
    const double before = recorder.Now();
    test::RunningProgram saver({"/S"});
    ASSERT_TRUE(soundtest::WaitFor([&] { return recorder.SoundStart(before) >= 0; }, 10000)) << "no sound";
    const double start = recorder.SoundStart(before);
    soundtest::Wait(1000);
    // Measured 0.2 to 0.8 s into the sound, clear of its onset, where the 4 s 440 Hz sine must
    // read within 10 Hz.
    EXPECT_NEAR(recorder.Frequency(start + 0.2, start + 0.8), 440, 10);
    EXPECT_TRUE(test::ShowsCheckableScreen(session.Screenshot()));
    session.Xdotool({"key", "x"});
    EXPECT_EQ(saver.waitExit(2s), 0);
}

// Ending the saver stops its MP3 without waiting for the sound server, even one that holds every
// write (a suspended sink), and the program still ends cleanly.
TEST(SaverSound, AKeyEndsTheSaverAtOnceWhileTheServerHoldsAnMp3)
{
    test::SaverSession session;
    if (!session.running())
        GTEST_SKIP() << "Xvfb is not available";
    soundtest::PrivateSink sink;
    ASSERT_TRUE(sink.Loaded()) << "no sound server: run the tests through tests/run-tests";
    test::TempDir sounds;
    ASSERT_TRUE(soundtest::MakeMp3(sounds / "tone.mp3", 10));
    auto s = test::CheckableScreen(session.windowsDir());
    s.SoundOnOff = 1;
    s.SoundDirectory = soundtest::WindowsPath(sounds.path());
    session.WriteSettings(s);

    // With the sink suspended the server holds every write, so the MP3 is still pending when the
    // key comes.
    sink.Suspend(true);
    test::RunningProgram saver({"/S"});
    const auto playing = [&] {
        const std::vector<std::string> clients = sink.PlayingClients();
        return std::find(clients.begin(), clients.end(), "Mirovane MPEG audio") != clients.end();
    };
    ASSERT_TRUE(soundtest::WaitFor(playing, 10000)) << "the MP3 did not start";
    soundtest::Wait(500);
    session.Xdotool({"key", "x"});
    EXPECT_EQ(saver.waitExit(1s), 0);
    sink.Suspend(false);
}

} // namespace
