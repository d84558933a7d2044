/*
 * Checks the dialog that picks a sound folder and file, on a scratch drive C: holding generated
 * WAV files, with playback observed on an audio sink the fixture owns. Each test hands a
 * SoundSelectorExchange and runs the dialog modally while clicking files and the play button. It
 * then checks the folder, switch, file and Cancelled values handed back. Whether anything is
 * playing is read from the sink's playing clients, and what was heard from a recorder attached to
 * the sink.
 */
#include "ui/FrmSoundDir.h"
#include "sound/FrmMID.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/ui/SelectorTestSupport.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using ui::SoundSelectorExchange;
using uitest::ClickEntry;
using uitest::RunModal;
using uitest::WaitFor;

// Plays through the real media-player window into a sink of its own.
class FrmSoundDirTest : public ::testing::Test {
protected:
    // Without a loaded sink no playback could be observed, so a failed assertion here stops the
    // test before its body runs.
    void SetUp() override
    {
        ASSERT_TRUE(sink.Loaded()) << "no sound server: run the tests through tests/run-tests";
    }

    QAbstractButton* Button(const char* name) { return dialog.findChild<QAbstractButton*>(name); }
    void Click(const char* name) { QTest::mouseClick(Button(name), Qt::LeftButton); }
    bool ClickFile(const char* name)
    {
        return ClickEntry(*dialog.findChild<QAbstractItemView*>("FileListBox1"), name);
    }
    bool Silent() { return sink.PlayingClients().empty(); }

    uitest::Drives drives;
    soundtest::PrivateSink sink;
    // Declared before dialog, so it is built first and destroyed last; the dialog is constructed
    // from it.
    sound::TfrmMID player;
    ui::TfrmSoundDir dialog{player};
};

// SoundFile starts as preset, so a test can tell whether OK overwrote it or left it alone.
SoundSelectorExchange Handed(const std::string& directory, bool on)
{
    SoundSelectorExchange exchange;
    exchange.SoundDirectory = directory;
    exchange.SoundOn = on;
    exchange.SoundFile = "preset";
    return exchange;
}

TEST_F(FrmSoundDirTest, EveryFileTypeCaptionShowsWhole)
{
    SoundSelectorExchange exchange;
    RunModal(dialog, exchange, [&] {
        EXPECT_EQ(uitest::ClippedCaptions(*dialog.findChild<QComboBox*>("FilterComboBox1")), "");
    });
}

// The sounds folder holds one WAV with an upper-case extension and a text file; the quiet folder
// holds nothing. The play button is usable only where sounds are. OK there with no file clicked
// clears SoundFile, with tone.WAV clicked gives its full path, and in the empty folder keeps
// preset.
TEST_F(FrmSoundDirTest, OkHandsBackTheFolderAndTheSelectedFileOnlyWhenItHoldsSounds)
{
    drives.Folder("sounds");
    ASSERT_TRUE(soundtest::MakeWav(drives.c() / "sounds" / "tone.WAV", 0.2));
    drives.Write("sounds/readme.txt", "x");
    const std::string quiet = drives.Folder("quiet");
    struct Case {
        std::string directory;
        bool clickFile;
        SoundSelectorExchange expected;
    };
    for (const Case& c : {Case{"C:\\sounds", false, {"C:\\sounds", true, "", false}},
                          Case{"C:\\sounds", true, {"C:\\sounds", true, "C:\\sounds\\tone.WAV", false}},
                          Case{quiet, false, {quiet, true, "preset", false}}}) {
        SCOPED_TRACE(c.directory);
        SoundSelectorExchange exchange = Handed(c.directory, true);
        RunModal(dialog, exchange, [&] {
            const bool sounds = c.directory != quiet;
            EXPECT_TRUE(WaitFor([&] { return Button("btnPlaySnd")->isEnabled() == sounds; }));
            if (c.clickFile) {
                ASSERT_TRUE(ClickFile("tone.WAV"));
            }
            Click("btnOK");
        });
        EXPECT_EQ(exchange.SoundDirectory, c.expected.SoundDirectory);
        EXPECT_EQ(exchange.SoundOn, c.expected.SoundOn);
        EXPECT_EQ(exchange.SoundFile, c.expected.SoundFile);
        EXPECT_EQ(exchange.Cancelled, c.expected.Cancelled);
    }
}

// After a first showing leaves the lists in C:\sounds, a handed folder that does not exist and the
// drive root with the switch off both come back as C:\sounds. Esc and Return are pressed first to
// show that neither ends the dialog.
TEST_F(FrmSoundDirTest, TheListsStayWhereTheyWereUnlessTheSwitchAndAnExistingFolderMoveThem)
{
    drives.Folder("sounds");
    ASSERT_TRUE(soundtest::MakeWav(drives.c() / "sounds" / "tone.wav", 0.2));
    SoundSelectorExchange first = Handed("C:\\sounds", true);
    RunModal(dialog, first, [&] { Click("btnOK"); });
    for (const SoundSelectorExchange& handed : {Handed("C:\\gone", true), Handed("C:\\", false)}) {
        SoundSelectorExchange exchange = handed;
        RunModal(dialog, exchange, [&] {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QTest::keyClick(&dialog, Qt::Key_Return);
            EXPECT_TRUE(dialog.isVisible()) << "neither Esc nor Enter ends the dialog";
            Click("btnOK");
        });
        EXPECT_EQ(exchange.SoundDirectory, "C:\\sounds");
        EXPECT_FALSE(exchange.Cancelled);
    }
}

// Uses a five-second WAV. The first press starts sound on the recorder, the second silences the
// sink, and from 0.1 after that moment onward the recorded level stays below SoundLevel. A third
// press plays again, and Cancel both closes the dialog and stops playback, leaving SoundFile as
// preset.
TEST_F(FrmSoundDirTest, ThePlayButtonStartsAndStopsTheSoundAndCancelEndsIt)
{
    drives.Folder("sounds");
    ASSERT_TRUE(soundtest::MakeWav(drives.c() / "sounds" / "long.wav", 5));
    SoundSelectorExchange exchange = Handed("C:\\sounds", true);
    RunModal(dialog, exchange, [&] {
        ASSERT_TRUE(ClickFile("long.wav"));
        soundtest::Recorder recorder(sink.Name());
        ASSERT_TRUE(recorder.Started());
        Click("btnPlaySnd");
        ASSERT_TRUE(WaitFor([&] { return recorder.SoundStart(0) >= 0; })) << "the first press plays";
        Click("btnPlaySnd");
        ASSERT_TRUE(WaitFor([&] { return Silent(); }));
        const double stopped = recorder.Now();
        soundtest::Wait(400);
        EXPECT_LT(recorder.Rms(stopped + 0.1, recorder.Now()), soundtest::SoundLevel)
            << "the second press stops";

        Click("btnPlaySnd");
        ASSERT_TRUE(WaitFor([&] { return !Silent(); }));
        Click("btnCancel");
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(WaitFor([&] { return Silent(); })) << "Cancel ends the sound";
    });
    EXPECT_TRUE(exchange.Cancelled);
    EXPECT_EQ(exchange.SoundFile, "preset");
}

// A file that cannot play raises a message owned by the dialog without ending it. A good file then
// plays, and OK stops it and returns that file.
TEST_F(FrmSoundDirTest, ASoundThatCannotPlayIsReportedAndTheDialogGoesOn)
{
    drives.Write("sounds/broken.wav", "RIFF not a wave at all");
    ASSERT_TRUE(soundtest::MakeWav(drives.c() / "sounds" / "good.wav", 3));
    SoundSelectorExchange exchange = Handed("C:\\sounds", true);
    RunModal(dialog, exchange, [&] {
        ASSERT_TRUE(ClickFile("broken.wav"));
        Click("btnPlaySnd");
        EXPECT_TRUE(WaitFor([&] { return !drives.messages.requests().empty(); }));
        ASSERT_TRUE(ClickFile("good.wav"));
        Click("btnPlaySnd");
        EXPECT_TRUE(WaitFor([&] { return !Silent(); }));
        Click("btnOK");
        EXPECT_TRUE(WaitFor([&] { return Silent(); })) << "OK ends the sound";
    });
    EXPECT_EQ(exchange.SoundFile, "C:\\sounds\\good.wav");
    ASSERT_FALSE(drives.messages.requests().empty());
    EXPECT_EQ(drives.messages.requests()[0].owner, &dialog);
}

} // namespace
