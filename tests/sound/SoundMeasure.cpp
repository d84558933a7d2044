// Figures, not tests: run by hand with
//   test_sound --gtest_also_run_disabled_tests --gtest_filter='*Measure*'
// against a sound server (tests/pulse-server), best in a release build.
#include "sound/FrmMID.h"
#include "tests/common/TempDir.h"
#include "tests/sound/SoundTestSupport.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <gtest/gtest.h>

namespace {

using namespace soundtest;

double ProcessCpuSeconds()
{
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) / 1e9;
}

TEST(SoundMeasure, DISABLED_LatencyToTheSinkAndCpuOfMp3)
{
    PrivateSink sink;
    ASSERT_TRUE(sink.Loaded());
    test::TempDir dir;
    ASSERT_TRUE(MakeMp3(dir / "tone.mp3", 2));
    ASSERT_TRUE(MakeWav(dir / "tone.wav", 2));
    ASSERT_TRUE(WriteBytes(dir / "organ.mid", MidiNote(2)));
    sound::TfrmMID mid;
    for (const char* name : {"tone.mp3", "tone.wav", "organ.mid"}) {
        std::vector<qint64> latencies;
        std::vector<qint64> calls;
        for (int run = 0; run < 5; ++run) {
            Recorder recorder(sink.Name());
            ASSERT_TRUE(recorder.Started());
            Wait(100);
            const double before = recorder.Now();
            QElapsedTimer timer;
            timer.start();
            mid.PlaySoundFile(WindowsPath(dir / name));
            calls.push_back(timer.elapsed());
            // The moment the first samples reach the sink is the moment they appear on its monitor.
            ASSERT_TRUE(WaitFor([&] { return recorder.SoundStart(before) >= 0; }, 3000));
            latencies.push_back(timer.elapsed());
            mid.CloseSound();
            Wait(200);
        }
        std::sort(latencies.begin(), latencies.end());
        std::sort(calls.begin(), calls.end());
        std::printf("%-10s PlaySoundFile returns after %lld ms (median); first samples at the sink after "
                    "%lld ms (median), %lld ms (max), including the recorder's own delay\n",
                    name, calls[2], latencies[2], latencies.back());
    }

    // A long 128 kbit/s MP3 of noise, the costliest kind of signal to decode.
    ASSERT_TRUE(MakeMp3(dir / "noise.mp3", 30, "pinknoise"));
    mid.PlaySoundFile(WindowsPath(dir / "noise.mp3"));
    QThread::msleep(1000);
    const double cpuBefore = ProcessCpuSeconds();
    QThread::msleep(20000);
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    mid.CloseSound();
    std::printf("128 kbit/s MP3: %.2f %% of one core over 20 s\n", cpu / 20.0 * 100.0);
}

} // namespace
