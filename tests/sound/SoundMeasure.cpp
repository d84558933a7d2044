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
#include <memory>
#include <string>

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

// How long after its last sample reached the sink a sound is reported ended (status 1), and how
// long stopping an MP3 holds the calling thread: both decide whether screens change on time.
TEST(SoundMeasure, DISABLED_EndReportAndStopDurations)
{
    PrivateSink sink;
    ASSERT_TRUE(sink.Loaded());
    test::TempDir dir;
    ASSERT_TRUE(MakeWav(dir / "tone.wav", 1.5));
    ASSERT_TRUE(MakeMp3(dir / "tone.mp3", 1.5));
    ASSERT_TRUE(WriteBytes(dir / "organ.mid", MidiNote(1.5)));
    sound::TfrmMID mid;
    for (const char* name : {"tone.wav", "tone.mp3", "organ.mid"}) {
        std::vector<double> delays;
        for (int run = 0; run < 5; ++run) {
            Recorder recorder(sink.Name());
            ASSERT_TRUE(recorder.Started());
            mid.PlaySoundFile(WindowsPath(dir / name));
            ASSERT_TRUE(WaitFor([&] { return mid.PlayerStatus() == 2; }, 3000));
            ASSERT_TRUE(WaitFor([&] { return mid.PlayerStatus() == 1; }, 10000));
            const double reported = recorder.Now();
            Wait(300);
            delays.push_back(reported - recorder.SoundEnd(recorder.Now()));
        }
        std::sort(delays.begin(), delays.end());
        std::printf("%-10s end reported %.0f ms (median), %.0f ms (max) after the last sound at the sink\n",
                    name, delays[2] * 1000, delays.back() * 1000);
    }

    ASSERT_TRUE(MakeMp3(dir / "long.mp3", 10));
    for (const bool recorded : {true, false}) {
        std::vector<qint64> stops;
        for (int run = 0; run < 5; ++run) {
            std::unique_ptr<Recorder> recorder;
            if (recorded) {
                recorder = std::make_unique<Recorder>(sink.Name());
            }
            mid.PlaySoundFile(WindowsPath(dir / "long.mp3"));
            Wait(300 + 200 * run);
            QElapsedTimer timer;
            timer.start();
            mid.CloseSound();
            stops.push_back(timer.elapsed());
        }
        std::sort(stops.begin(), stops.end());
        std::printf("CloseSound of a playing MP3 %s: %lld ms (median), %lld ms (max)\n",
                    recorded ? "with the sink recorded" : "with the sink unrecorded", stops[2], stops.back());
    }
}

// Start and end of short sounds on a sink nobody else asks for a short latency, as a desktop's idle
// output may be: the recorder takes the sink's sound as it comes and times each piece when it
// arrives. In milliseconds after the request: the first sound heard, the last, and the end report.
TEST(SoundMeasure, DISABLED_StartAndEndOnASinkAtItsOwnLatency)
{
    PrivateSink sink;
    ASSERT_TRUE(sink.Loaded());
    test::TempDir dir;
    ASSERT_TRUE(MakeWav(dir / "tone.wav", 1.5));
    ASSERT_TRUE(MakeMp3(dir / "tone.mp3", 1.5));
    ASSERT_TRUE(WriteBytes(dir / "organ.mid", MidiNote(1.5)));
    auto mid = std::make_unique<sound::TfrmMID>();
    ArrivalRecorder recorder(sink.Name());
    ASSERT_TRUE(recorder.Started());
    // The player's first sound asks the sink for a short latency, in force once the sink has
    // played out what it mixed ahead: within 2 s.
    mid->PlaySoundFile(WindowsPath(dir / "tone.wav"));
    recorder.ListenFor(3500);
    const auto summary = [](std::vector<qint64> values) {
        std::sort(values.begin(), values.end());
        return std::to_string(values[values.size() / 2]) + " (" + std::to_string(values.front()) + ".." +
               std::to_string(values.back()) + ")";
    };
    for (const char* name : {"tone.wav", "organ.mid", "tone.mp3"}) {
        std::vector<qint64> starts, ends, reports, afterEnd, heard;
        for (int run = 0; run < 7; ++run) {
            recorder.ListenFor(500 + 230 * run);
            recorder.Forget();
            const qint64 requested = recorder.Elapsed();
            mid->PlaySoundFile(WindowsPath(dir / name));
            bool started = false;
            ASSERT_TRUE(WaitFor(
                [&] {
                    recorder.Listen();
                    const int status = mid->PlayerStatus();
                    started = started || status == 2;
                    return started && status == 1;
                },
                8000));
            const qint64 reported = recorder.Elapsed();
            recorder.ListenFor(2500);
            ASSERT_GE(recorder.FirstSound(), 0);
            starts.push_back(recorder.FirstSound() - requested);
            ends.push_back(recorder.LastSound() - requested);
            reports.push_back(reported - requested);
            afterEnd.push_back(reported - recorder.LastSound());
            heard.push_back(recorder.HeardMs());
        }
        std::printf(
            "%-9s ms after the request, median (range) of 7: first sound %s, last sound %s, end reported "
            "%s, end reported after the last sound %s; %s of 1500 ms heard\n",
            name, summary(starts).c_str(), summary(ends).c_str(), summary(reports).c_str(),
            summary(afterEnd).c_str(), summary(heard).c_str());
    }

    mid.reset();
    // The first sound of a player, as the saver's first screen's: the sink may still have up to 2 s
    // mixed ahead at its own latency.
    std::vector<qint64> starts, heard;
    for (int run = 0; run < 7; ++run) {
        recorder.ListenFor(2500 + 230 * run);
        recorder.Forget();
        sound::TfrmMID first;
        const qint64 requested = recorder.Elapsed();
        first.PlaySoundFile(WindowsPath(dir / "tone.wav"));
        recorder.ListenFor(4500);
        ASSERT_GE(recorder.FirstSound(), 0);
        starts.push_back(recorder.FirstSound() - requested);
        heard.push_back(recorder.HeardMs());
    }
    std::printf("tone.wav  as a player's first sound: first sound %s ms after the request, %s of 1500 ms "
                "heard\n",
                summary(starts).c_str(), summary(heard).c_str());
}

} // namespace
