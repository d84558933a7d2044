/*
 * Drives the media-player window with files it cannot play and checks three things: which inputs
 * raise the error message box, that none of them holds the caller up, and that a damaged MPEG
 * stream still plays its readable part. The fixture installs a message handler that checks each
 * box's caption and icon and keeps its text. Each test then compares the collected texts with
 * PlayError for the paths it played. Every test runs with ShowErrors both on and off, and with it
 * off no text may be collected.
 */
#include "platform/MessageBox.h"
#include "sound/FrmMID.h"
#include "tests/common/TempDir.h"
#include "tests/sound/SoundTestSupport.h"

#include <QElapsedTimer>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

using namespace soundtest;

// Builds the exact text the player is expected to show for path, so a case compares whole strings
// rather than a fragment.
std::string PlayError(const std::string& path)
{
    return "Error trying to play the selected sound file " + path +
           ". Your system may not have the appropriate sound drivers to play the sound file.";
}

class BadInputTest : public ::testing::Test {
protected:
    std::vector<std::string> messages;
    // Every message box raised while the fixture lives lands here, and answering Ok lets the
    // player carry on without a user.
    platform::ScopedMessageHandler handler{[this](const platform::MessageRequest& request) {
        EXPECT_EQ(request.caption, "Error Playing Sound File");
        EXPECT_EQ(request.icon, platform::MessageIcon::Exclamation);
        messages.push_back(request.text);
        return platform::MessageAnswer::Ok;
    }};
    test::TempDir dir;
};

TEST_F(BadInputTest, BrokenFilesGiveTheMessageOnlyWhenErrorsAreShown)
{
    PrivateSink sink;
    ASSERT_TRUE(sink.Loaded()) << "no sound server: run the tests through tests/run-tests";
    ASSERT_TRUE(MakeMp3(dir / "good.mp3", 2));
    ASSERT_TRUE(MakeWav(dir / "good.wav", 2));
    const std::string mp3 = dir.read("good.mp3");
    const std::string wav = dir.read("good.wav");
    std::string damagedMp3 = mp3;
    // Overwrites 4000 bytes starting a third of the way into the file, leaving intact frames
    // before and after the damaged stretch.
    damagedMp3.replace(damagedMp3.size() / 3, 4000, std::string(4000, '\x5A'));
    std::string badFormatWav = wav;
    badFormatWav[20] = '\x77'; // format tag of the "fmt " chunk: no such coding
    badFormatWav[21] = '\x77';
    // 100 lines of 18 characters give 1800 bytes of plain text.
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += "this is not sound\n";
    }
    // Directories with sound-file names, so the player is asked to open something that exists but
    // is not a file.
    std::filesystem::create_directory(dir / "folder.wav");
    std::filesystem::create_directory(dir / "folder.mp3");

    const struct {
        std::string name;
        std::optional<std::string> bytes; // none: not written
        // Whether a message is expected when errors are shown; missing paths, folders and files
        // with a playable beginning are expected to pass without one.
        bool fails;
    } cases[] = {
        {"missing.wav", std::nullopt, false},
        {"missing.mp3", std::nullopt, false},
        {"folder.wav", std::nullopt, false},
        {"folder.mp3", std::nullopt, false},
        {"empty.wav", "", true},
        {"empty.mp3", "", true},
        {"text.wav", text, true},
        {"text.mp3", text, true},
        {"header.wav", wav.substr(0, 20), true},
        {"bad format.wav", badFormatWav, true},
        {"truncated.wav", wav.substr(0, wav.size() / 3), false},
        {"truncated.mp3", mp3.substr(0, mp3.size() / 3), false},
        {"damaged.mp3", damagedMp3, false},
        {"Звук ♪ été.wav", wav, false},
        {"Звук ♪ été.mp3", mp3, false},
    };
    sound::TfrmMID mid;
    for (const bool showErrors : {true, false}) {
        mid.ShowErrors = showErrors;
        for (const auto& row : cases) {
            // Names the case and the ShowErrors setting in any failure, since each file is played
            // twice.
            SCOPED_TRACE(row.name + (showErrors ? " (errors shown)" : " (errors not shown)"));
            if (row.bytes) {
                // Rows without bytes are never written, so missing.* stays absent and folder.*
                // stays a directory.
                dir.write(row.name, *row.bytes);
            }
            const std::string path = WindowsPath(dir / row.name);
            // Cleared for each case so a message from one file cannot be counted against the next.
            messages.clear();
            QElapsedTimer timer;
            timer.start();
            mid.PlaySoundFile(path);
            // Gives the player 300 ms to start or fail before the sound is closed.
            Wait(300);
            mid.CloseSound();
            // Play, wait and close together must finish within 3 s, which is what shows a broken
            // file does not hang the caller.
            EXPECT_LT(timer.elapsed(), 3000);
            // Only a failing row with errors shown expects a message, exactly one, naming the same
            // Windows path that was passed in.
            EXPECT_EQ(messages, row.fails && showErrors ? std::vector<std::string>{PlayError(path)}
                                                        : std::vector<std::string>{});
        }
    }
}

TEST_F(BadInputTest, DamagedMpegStreamPlaysWhatItCanThenStops)
{
    PrivateSink sink;
    ASSERT_TRUE(sink.Loaded()) << "no sound server: run the tests through tests/run-tests";
    ASSERT_TRUE(MakeMp3(dir / "good.mp3", 2));
    std::string damaged = dir.read("good.mp3");
    // Every 5000 bytes from offset 2000, 300 bytes are overwritten, spreading damaged patches
    // across the stream; the at + 300 bound keeps each patch inside the file.
    for (size_t at = 2000; at + 300 < damaged.size(); at += 5000) {
        damaged.replace(at, 300, std::string(300, '\xFF'));
    }
    dir.write("damaged.mp3", damaged);
    Recorder recorder(sink.Name());
    ASSERT_TRUE(recorder.Started());
    sound::TfrmMID mid;
    const double played = recorder.Now();
    mid.PlaySoundFile(WindowsPath(dir / "damaged.mp3"));
    // The status must reach 2 within 1 s and later 1, so playback both starts and runs to its end
    // despite the damage.
    EXPECT_TRUE(WaitFor([&] { return mid.PlayerStatus() == 2; }, 1000));
    EXPECT_TRUE(WaitFor([&] { return mid.PlayerStatus() == 1; }, 5000)) << "ends with a stop notification";
    // A level above SoundLevel over the whole recording shows the readable frames were actually
    // heard.
    EXPECT_GT(recorder.Rms(played, recorder.Now()), SoundLevel);
    EXPECT_TRUE(messages.empty());
}

TEST_F(BadInputTest, WithoutASoundServerEveryPlayFailsAndNothingHangs)
{
    ASSERT_TRUE(MakeMp3(dir / "tone.mp3", 1));
    ASSERT_TRUE(MakeWav(dir / "tone.wav", 1));
    dir.write("alsa.conf", "");
    // The sound server is pointed at a socket path in the temporary directory that nothing listens
    // on, and ALSA at an empty configuration file, so no output device can be opened.
    test::ScopedEnv noServer("PULSE_SERVER", "unix:" + (dir / "no-server").string());
    test::ScopedEnv noAlsaDevices("ALSA_CONFIG_PATH", (dir / "alsa.conf").string());
    // alsa-lib keeps what it read for the life of the process; while the library stays loaded the
    // leak checker sees that memory as reachable rather than as lost in an unloaded module.
    dlopen("libasound.so.2", RTLD_NOW | RTLD_NODELETE);
    sound::TfrmMID mid;
    QElapsedTimer timer;
    timer.start();
    for (const bool showErrors : {true, false}) {
        mid.ShowErrors = showErrors;
        messages.clear();
        for (const char* name : {"tone.wav", "tone.mp3"}) {
            mid.PlaySoundFile(WindowsPath(dir / name));
            // Read straight after PlaySoundFile: with no device the status must already be -1.
            EXPECT_EQ(mid.PlayerStatus(), -1);
            mid.StopSound();
            mid.CloseSound();
        }
        // After 100 ms the status must still be -1, so no late start arrives from a background
        // player.
        Wait(100);
        EXPECT_EQ(mid.PlayerStatus(), -1);
        const std::vector<std::string> expected = {PlayError(WindowsPath(dir / "tone.wav")),
                                                   PlayError(WindowsPath(dir / "tone.mp3"))};
        EXPECT_EQ(messages, showErrors ? expected : std::vector<std::string>{});
    }
    // The timer spans all four plays of both passes, bounding their total to 5 s.
    EXPECT_LT(timer.elapsed(), 5000);
}

} // namespace
