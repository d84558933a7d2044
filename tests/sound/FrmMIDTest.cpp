/*
 * Plays real sound files through the media-player window and the MPEG engine into a private sink
 * on a test sound server. Recording that sink checks what was heard, its pitch, when it started
 * and ended, and which server client produced it. The fixture gives every test a temporary
 * directory, the sink and a handler that collects message boxes, so most tests end by expecting no
 * messages. The tests expect status 2 while a sound plays, 1 after it ends or after a non-MPEG
 * sound is stopped, 5 after a stopped MPEG sound, and -1 before anything is opened. Some tests
 * drive TMpegPlayer directly and follow its Notify signal.
 */
#include "sound/FrmMID.h"
#include "platform/MessageBox.h"
#include "sound/MpegPlayer.h"
#include "tests/common/TempDir.h"
#include "tests/sound/SoundTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace soundtest;
using sound::TfrmMID;
using sound::TMpegNotify;
using sound::TMpegPlayer;

// Client names looked for among the sink's playing clients to tell which player is sounding.
constexpr const char* MediaClient = "Mirovane media control";
constexpr const char* MpegClient = "Mirovane MPEG audio";

bool Contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Plays into a sink of its own on the test sound server and answers every message box.
class SoundTest : public ::testing::Test {
protected:
    // Fails every test early when the sink could not be loaded, since none of them can check sound
    // without it.
    void SetUp() override
    {
        ASSERT_TRUE(sink.Loaded()) << "no sound server: run the tests through tests/run-tests";
    }

    // Writes bytes under name in the temporary directory and returns its Windows path, ready for
    // PlaySoundFile.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        dir.write(name, bytes);
        return WindowsPath(dir / name);
    }

    test::TempDir dir;
    PrivateSink sink;
    std::vector<platform::MessageRequest> messages;
    // Declared after the other members, so it is destroyed first and stops collecting before
    // messages goes away.
    platform::ScopedMessageHandler handler{[this](const platform::MessageRequest& request) {
        messages.push_back(request);
        return platform::MessageAnswer::Ok;
    }};
};

struct Format {
    std::string name;
    // Creates the file at the given path and reports whether that worked.
    std::function<bool(const std::filesystem::path&)> make;
    // Whether MpegActive is expected to be true for this file.
    bool mpeg;
    double frequency; // 0: not a pure tone
};

TEST_F(SoundTest, EachFormatSoundsThroughItsPlayerAndStopSilencesIt)
{
    const std::vector<Format> formats = {
        {"tone.wav", [](const auto& file) { return MakeWav(file, 3); }, false, 440},
        {"organ.mid", [](const auto& file) { return WriteBytes(file, MidiNote(3)); }, false, 0},
        {"organ.rmi", [](const auto& file) { return WriteBytes(file, RiffMidi(MidiNote(3))); }, false, 0},
        {"tone.mp1", [](const auto& file) { return WriteBytes(file, LayerOneTone(3)); }, true, 0},
        {"tone.mp2", [](const auto& file) { return MakeMp2(file, 3); }, true, 440},
        {"tone.mp3", [](const auto& file) { return MakeMp3(file, 3); }, true, 440},
    };
    TfrmMID mid;
    for (const Format& format : formats) {
        SCOPED_TRACE(format.name);
        // Each file is made inside the loop, so a failing generator stops the test at that format.
        ASSERT_TRUE(format.make(dir / format.name));
        // A new recorder per format keeps each format's measurements apart.
        Recorder recorder(sink.Name());
        ASSERT_TRUE(recorder.Started());

        const double played = recorder.Now();
        mid.PlaySoundFile(WindowsPath(dir / format.name));
        // The player is chosen by the time PlaySoundFile returns, so MpegActive is read without
        // waiting.
        EXPECT_EQ(mid.MpegActive(), format.mpeg);
        // 1.2 s into a 3 s sound it must still be playing.
        Wait(1200);
        EXPECT_EQ(mid.PlayerStatus(), 2);
        EXPECT_TRUE(Contains(sink.PlayingClients(), format.mpeg ? MpegClient : MediaClient));
        const double stopped = recorder.Now();
        mid.StopSound();
        Wait(700);
        // A stopped MPEG sound reports 5, the others 1.
        EXPECT_EQ(mid.PlayerStatus(), format.mpeg ? 5 : 1);
        const double end = recorder.Now();

        // The first 0.4 s after the request are left out so start-up latency does not pull the
        // level down; a pure tone must also be within 3 %, e.g. 440 ± 13.2 Hz.
        EXPECT_GT(recorder.Rms(played + 0.4, stopped), SoundLevel);
        if (format.frequency > 0) {
            EXPECT_NEAR(recorder.Frequency(played + 0.4, stopped), format.frequency, format.frequency * 0.03);
        }
        // From 0.3 s after the stop to the end, the level must fall below a tenth of SoundLevel.
        EXPECT_LT(recorder.Rms(stopped + 0.3, end), SoundLevel / 10);
        mid.CloseSound();
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(SoundTest, LastCharacterOfThePathChoosesThePlayer)
{
    ASSERT_TRUE(MakeMp3(dir / "source.mp3", 2));
    ASSERT_TRUE(MakeWav(dir / "source.wav", 2));
    const std::string mp3 = dir.read("source.mp3");
    const std::string wav = dir.read("source.wav");
    // Rows pair each name with content its expected player can play: "song.MP3" and "take1" end in
    // 3 and 1 and go to the MPEG player, while "song.mp4", "tune.atx" and "beat.wav" go to the
    // media player. The reference member reuses the generated bytes for every row.
    const struct {
        std::string name;
        const std::string& content;
        bool mpeg;
    } cases[] = {
        {"song.MP3", mp3, true},  {"take1", mp3, true},     {"song.mp4", wav, false},
        {"tune.atx", wav, false}, {"beat.wav", wav, false},
    };
    TfrmMID mid;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        mid.PlaySoundFile(Write(row.name, row.content));
        EXPECT_EQ(mid.MpegActive(), row.mpeg);
        // The expected client must show up playing within 2 s, and the other player's stream from
        // the previous row must then leave.
        EXPECT_TRUE(WaitFor(
            [&] { return Contains(sink.PlayingClients(), row.mpeg ? MpegClient : MediaClient); }, 2000));
        // A stopped MPEG stream leaves once the server has taken its last write, which on an idle
        // null sink can be up to 2 s.
        EXPECT_TRUE(WaitFor(
            [&] { return !Contains(sink.PlayingClients(), row.mpeg ? MediaClient : MpegClient); }, 3000));
    }
    mid.CloseSound();
    EXPECT_TRUE(messages.empty());
}

TEST_F(SoundTest, StatusFollowsTheSoundToItsEnd)
{
    ASSERT_TRUE(MakeWav(dir / "short.wav", 0.5));
    ASSERT_TRUE(MakeMp3(dir / "short.mp3", 0.5));
    TfrmMID mid;
    EXPECT_EQ(mid.PlayerStatus(), -1) << "nothing opened yet";
    for (const char* name : {"short.wav", "short.mp3"}) {
        SCOPED_TRACE(name);
        mid.PlaySoundFile(WindowsPath(dir / name));
        // A 0.5 s sound must reach 2 within 1 s and then 1 within 3 s, for the media and the MPEG
        // player in turn in one window.
        EXPECT_TRUE(WaitFor([&] { return mid.PlayerStatus() == 2; }, 1000));
        EXPECT_TRUE(WaitFor([&] { return mid.PlayerStatus() == 1; }, 3000));
    }
    mid.CloseSound();
    EXPECT_EQ(mid.MpegState(), 1);
}

// A sink nobody asks for a short latency mixes up to 2 s ahead. A short sound still starts when
// it is asked for and is reported ended when it falls silent, so that a sound list waiting for it
// moves on at the next screen.
TEST_F(SoundTest, ShortSoundsStartAndEndOnTimeOnASinkAtItsOwnLatency)
{
    // Length of each test sound in seconds.
    constexpr double Seconds = 1.0;
    // Tolerance in milliseconds for start, end and report timing.
    constexpr qint64 Slack = 500;
    ASSERT_TRUE(MakeWav(dir / "tone.wav", Seconds));
    ASSERT_TRUE(WriteBytes(dir / "organ.mid", MidiNote(Seconds)));
    ASSERT_TRUE(MakeMp3(dir / "tone.mp3", Seconds));
    // Fed by Listen and ListenFor; FirstSound and LastSound are compared with Elapsed, so all of
    // them are read as milliseconds on one clock.
    ArrivalRecorder recorder(sink.Name());
    ASSERT_TRUE(recorder.Started());
    TfrmMID mid;
    // The player's first sound asks the sink for a short latency; it may start late, as the sink
    // first plays out what it has mixed ahead.
    mid.PlaySoundFile(WindowsPath(dir / "tone.wav"));
    // Requests at different moments of the sink's cycle, the first once the sink has played that out.
    const struct {
        const char* name;
        int pause;
    } cases[] = {{"tone.wav", 2100}, {"organ.mid", 1300}, {"tone.mp3", 1900}, {"tone.wav", 700}};
    for (const auto& [name, pause] : cases) {
        SCOPED_TRACE(std::string(name) + " after " + std::to_string(pause) + " ms");
        // Listening through the pause takes in the previous sound's tail, and Forget then drops it
        // so FirstSound and LastSound refer only to this request.
        recorder.ListenFor(pause);
        recorder.Forget();
        const qint64 requested = recorder.Elapsed();
        mid.PlaySoundFile(WindowsPath(dir / name));
        bool started = false;
        ASSERT_TRUE(WaitFor(
            [&] {
                recorder.Listen();
                const int status = mid.PlayerStatus();
                // A 1 left over from the previous sound would end the wait at once, so only a 1
                // that follows a 2 ends it.
                started = started || status == 2;
                return started && status == 1;
            },
            6000));
        const qint64 reported = recorder.Elapsed();
        // Keeps listening 800 ms past the report, so sound that went on after the end was reported
        // is still caught.
        recorder.ListenFor(Slack + 300);
        ASSERT_GE(recorder.FirstSound(), 0) << "no sound";
        // With Seconds 1.0 and Slack 500, sound must start within 500 ms of the request and the
        // end must be reported within 2000 ms of it. The report must also fall within 500 ms
        // either side of the last sound.
        EXPECT_LT(recorder.FirstSound() - requested, Slack) << "the sound started late";
        EXPECT_LT(reported - requested, Seconds * 1000 + 2 * Slack) << "the end was reported late";
        EXPECT_LT(reported - recorder.LastSound(), Slack) << "the end was reported after the silence";
        EXPECT_GT(reported - recorder.LastSound(), -Slack) << "the end was reported while it sounded";
    }
    mid.CloseSound();
    EXPECT_TRUE(messages.empty());
}

TEST_F(SoundTest, EngineResumesWhereItStoppedAndRestartsAtTheEnd)
{
    // A sweep: the pitch tells the position, 200 Hz at the start rising 600 Hz a second.
    ASSERT_TRUE(MakeMp3(dir / "sweep.mp3", 3, "sine 200:2000"));
    TMpegPlayer player;
    std::vector<TMpegNotify> events;
    bool onMainThread = true;
    // Each notification is kept in order, and onMainThread stays true only if all of them arrive
    // on the application's main thread.
    QObject::connect(&player, &TMpegPlayer::Notify, [&](TMpegNotify event) {
        events.push_back(event);
        onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    player.SetFileName(WindowsPath(dir / "sweep.mp3"));
    Recorder recorder(sink.Name());
    ASSERT_TRUE(recorder.Started());

    player.Start();
    // 1.3 s into the sweep its pitch is about 200 + 600 × 1.3 = 980 Hz.
    Wait(1300);
    player.Stop();
    Wait(500);
    // Marks the gap, so sound before it belongs to the first part and sound after it to the
    // second.
    const double gap = recorder.Now();
    player.Start();
    // The second Start must play the rest of the file and end with a Stop notification.
    ASSERT_TRUE(WaitFor([&] { return !events.empty() && events.back() == TMpegNotify::Stop; }, 5000));
    const double ended = recorder.Now();

    const double firstStart = recorder.SoundStart(0);
    const double firstEnd = recorder.SoundEnd(gap);
    const double secondStart = recorder.SoundStart(gap);
    const double secondEnd = recorder.SoundEnd(ended);
    ASSERT_GT(firstStart, -1);
    ASSERT_GE(secondStart, gap);
    // Pitch over the last 0.1 s before the stop and the first 0.1 s after the resume. Above 600 Hz
    // means past about 0.67 s into the file, and 120 Hz is about 0.2 s of sweep.
    const double beforeStop = recorder.Frequency(firstEnd - 0.1, firstEnd);
    const double afterResume = recorder.Frequency(secondStart, secondStart + 0.1);
    EXPECT_GT(beforeStop, 600) << "the first part played well into the file";
    EXPECT_NEAR(afterResume, beforeStop, 120) << "the second part goes on where the first stopped";
    EXPECT_NEAR((firstEnd - firstStart) + (secondEnd - secondStart), 3.0, 0.3) << "nothing lost or repeated";
    // Stop mid-file notifies Pause, and the following Start notifies Restart rather than Start.
    EXPECT_EQ(events, (std::vector<TMpegNotify>{TMpegNotify::Start, TMpegNotify::Pause, TMpegNotify::Restart,
                                                TMpegNotify::Stop}));

    // At the end, Start plays from the beginning again.
    Wait(300);
    const double again = recorder.Now();
    player.Start();
    Wait(400);
    player.Stop();
    const double thirdStart = recorder.SoundStart(again);
    ASSERT_GE(thirdStart, again);
    // 230 Hz is the sweep's mean pitch over its first 0.1 s, 200 + 600 × 0.05, so playback began
    // at the start of the file.
    EXPECT_NEAR(recorder.Frequency(thirdStart, thirdStart + 0.1), 230, 60);
    // The fifth notification, after the four above, must be a fresh Start.
    EXPECT_EQ(events.at(4), TMpegNotify::Start);
    EXPECT_TRUE(onMainThread);
}

TEST_F(SoundTest, StartWhilePlayingChangesNothing)
{
    ASSERT_TRUE(MakeMp3(dir / "tone.mp3", 2));
    TMpegPlayer player;
    std::vector<TMpegNotify> events;
    QObject::connect(&player, &TMpegPlayer::Notify, [&](TMpegNotify event) { events.push_back(event); });
    player.SetFileName(WindowsPath(dir / "tone.mp3"));
    player.Start();
    Wait(200);
    // A second Start 200 ms in must leave the player playing, with still only one Start
    // notification.
    player.Start();
    Wait(100);
    EXPECT_TRUE(player.Playing());
    EXPECT_EQ(events, std::vector<TMpegNotify>{TMpegNotify::Start});
}

// A sound server may hold a write for seconds (an idle null sink does, a suspended sink until it
// resumes). Neither stopping a sound nor the end of the program may wait for it.
TEST_F(SoundTest, StopAndEndDoNotWaitForAServerThatHoldsAWrite)
{
    ASSERT_TRUE(MakeMp3(dir / "tone.mp3", 5));
    // Suspended before anything plays, so the player's writes are held until the thread below
    // resumes the sink after 2 s.
    sink.Suspend(true);
    // std::jthread joins when destroyed, so the test cannot end before the sink is resumed.
    const std::jthread resume([this] {
        QThread::msleep(2000);
        sink.Suspend(false);
    });
    QElapsedTimer timer;
    {
        TfrmMID mid;
        mid.PlaySoundFile(WindowsPath(dir / "tone.mp3"));
        Wait(400);
        timer.start();
        mid.StopSound();
        EXPECT_LT(timer.elapsed(), 500) << "stopping waited for the server";
        EXPECT_TRUE(WaitFor([&] { return mid.PlayerStatus() == 5; }, 500));
        // Restarted just before mid leaves scope, so the next check measures its destruction
        // alone.
        timer.restart();
    }
    EXPECT_LT(timer.elapsed(), 500) << "the end of the media-player window waited for the server";
    // Once the resumed sink takes the held write, the MPEG client must leave within 4 s.
    EXPECT_TRUE(WaitFor([&] { return !Contains(sink.PlayingClients(), MpegClient); }, 4000))
        << "the stopped stream goes once the server takes its write";
}

TEST_F(SoundTest, StoppedMpegSoundFallsSilentAtOnce)
{
    ASSERT_TRUE(MakeMp3(dir / "tone.mp3", 4));
    Recorder recorder(sink.Name());
    ASSERT_TRUE(recorder.Started());
    TfrmMID mid;
    // Stops at three points in the sound, so the check does not hang on one moment of the player's
    // buffering.
    for (const int playMs : {500, 750, 1000}) {
        SCOPED_TRACE(playMs);
        const double played = recorder.Now();
        mid.PlaySoundFile(WindowsPath(dir / "tone.mp3"));
        Wait(playMs);
        const double stopped = recorder.Now();
        mid.StopSound();
        Wait(500);
        EXPECT_GT(recorder.Rms(played + 0.3, stopped), SoundLevel);
        // Silence is required from 0.2 s after the stop.
        EXPECT_LT(recorder.Rms(stopped + 0.2, recorder.Now()), SoundLevel / 10);
    }
}

} // namespace
