// Figures, not tests: run by hand with
//   test_sound --gtest_also_run_disabled_tests --gtest_filter='*Measure*'
// against a sound server (tests/pulse-server), best in a release build.
#include "sound/FrmMID.h"
#include "tests/common/TempDir.h"
#include "tests/sound/SoundTestSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>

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

// The same end report on a sink nobody else asks for a short latency, as a desktop's idle output
// may be: the recorder here takes the sink's sound as it comes without asking for a latency, and
// times each piece when it arrives.
TEST(SoundMeasure, DISABLED_EndReportOnASinkAtItsOwnLatency)
{
    PrivateSink sink;
    ASSERT_TRUE(sink.Loaded());
    test::TempDir dir;
    ASSERT_TRUE(MakeWav(dir / "tone.wav", 1.5));
    ASSERT_TRUE(MakeMp3(dir / "tone.mp3", 1.5));
    sound::TfrmMID mid;
    for (const char* name : {"tone.wav", "tone.mp3"}) {
        for (int run = 0; run < 4; ++run) {
            QProcess recorder;
            recorder.start("parec",
                           {QString::fromStdString("--device=" + sink.Name() + ".monitor"), "--raw",
                            "--format=s16le", "--rate=44100", "--channels=1", "--process-time-msec=10"});
            ASSERT_TRUE(recorder.waitForStarted(5000));
            Wait(3000); // the sink settles at its own latency
            QElapsedTimer clock;
            clock.start();
            qint64 firstSound = -1;
            qint64 lastSound = -1;
            qint64 reported = -1;
            bool started = false;
            const auto listen = [&] {
                recorder.waitForReadyRead(0);
                const QByteArray bytes = recorder.readAllStandardOutput();
                for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
                    const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                                             (static_cast<uint8_t>(bytes[i + 1]) << 8));
                    if (std::abs(sample) > 100) {
                        lastSound = clock.elapsed();
                        firstSound = firstSound < 0 ? lastSound : firstSound;
                    }
                }
            };
            mid.PlaySoundFile(WindowsPath(dir / name));
            while (clock.elapsed() < 6000) {
                listen();
                // The status follows the player's notifications, so the end counts only after the start.
                const int status = mid.PlayerStatus();
                started = started || status == 2;
                if (started && reported < 0 && status == 1) {
                    reported = clock.elapsed();
                }
                Wait(1);
            }
            recorder.kill();
            recorder.waitForFinished(5000);
            std::printf("%-9s first sound after %lld ms, last after %lld ms, end reported after %lld ms "
                        "(%lld ms after the last sound)\n",
                        name, firstSound, lastSound, reported, reported - lastSound);
        }
    }
}

} // namespace
