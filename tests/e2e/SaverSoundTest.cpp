#include "tests/e2e/SaverSession.h"
#include "tests/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The running saver plays the first screen's sound from the sound folder.
TEST(SaverSound, TheFirstScreenSoundsFromTheSoundFolder)
{
    test::SaverSession session;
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
    const double before = recorder.Now();
    test::RunningProgram saver({"/S"});
    ASSERT_TRUE(soundtest::WaitFor([&] { return recorder.SoundStart(before) >= 0; }, 10000)) << "no sound";
    const double start = recorder.SoundStart(before);
    soundtest::Wait(1000);
    EXPECT_NEAR(recorder.Frequency(start + 0.2, start + 0.8), 440, 10);
    EXPECT_TRUE(test::ShowsCheckableScreen(session.Screenshot()));
    session.Xdotool({"key", "x"});
    EXPECT_EQ(saver.waitExit(2s), 0);
}

} // namespace
