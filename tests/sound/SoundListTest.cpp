/*
 * Tests the sound list logic, which builds a sorted list of sound files from a folder. It also
 * tests the settings-mode and design-mode steps that decide at each screen change whether to
 * close, stop or start a sound and which list entry plays next. RecordingPlayer stands in for the
 * media player: it answers whatever status a test sets and records every other call as a string,
 * so each test compares call lists. The fixture holds the shared settings and list index, which
 * the step functions read and advance across calls.
 */
#include "sound/SoundList.h"
#include "platform/Random.h"
#include "tests/common/TempDir.h"
#include "tests/sound/SoundTestSupport.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using sound::SoundList;

// Answers the status it is given and notes every other call.
class RecordingPlayer : public sound::TSoundPlayer {
public:
    int PlayerStatus() override { return status; }
    void PlaySoundFile(const std::string& path) override
    {
        // Keeps only the part after the last backslash, e.g. "C:\tmp\a.wav" gives "play a.wav"; a
        // path with no backslash is kept whole, since npos + 1 is 0.
        calls.push_back("play " + path.substr(path.rfind('\\') + 1));
    }
    void StopSound() override { calls.push_back("stop"); }
    void CloseSound() override { calls.push_back("close"); }
    void Close() override { calls.push_back("close window"); }

    int status = 1;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

class SoundListTest : public ::testing::Test {
protected:
    // Full Windows paths of new files with these names.
    SoundList Files(const std::vector<std::string>& names)
    {
        // Each file holds one byte: RecordingPlayer never opens it, so only its existence matters.
        SoundList list;
        for (const std::string& name : names) {
            dir.write(name, "x");
            list.push_back(Path(name));
        }
        return list;
    }
    std::string Path(const std::string& name) const { return soundtest::WindowsPath(dir / name); }

    // The names played by `steps` screen changes in settings mode.
    Calls PlaySettingsSteps(SoundList& list, int steps)
    {
        player.calls.clear();
        for (int step = 0; step < steps; ++step) {
            sound::SettingsModeSoundStep(player, settings, list, index);
        }
        Calls played;
        for (const std::string& call : player.calls) {
            // rfind at position 0 tests for the "play " prefix, and substr(5) strips it, leaving
            // the file name.
            if (call.rfind("play ", 0) == 0) {
                played.push_back(call.substr(5));
            }
        }
        return played;
    }

    test::TempDir dir;
    RecordingPlayer player;
    settings::TScrnSavSettings settings;
    // Carried across step calls, so a test resets it to 0 before starting a new list.
    int32_t index = 0;
};

TEST_F(SoundListTest, FolderListHoldsTheSoundFilesSortedIgnoringCase)
{
    // Names and extensions mix letter case; h.txt and i.ogg are expected to be left out.
    Files({"g.atx", "f.mp1", "E.mp2", "d.MP3", "c.rmi", "b.WAV", "A.mid", "h.txt", "i.ogg"});
    // A directory with a sound extension must not be listed either.
    std::filesystem::create_directory(dir / "folder.wav");
    const std::optional<SoundList> list = sound::BuildSoundFolderList(soundtest::WindowsPath(dir.path()));
    ASSERT_TRUE(list);
    // Sorted ignoring case, so A, b, c, d, E, f, g rather than the upper-case names first.
    EXPECT_EQ(*list, (SoundList{Path("A.mid"), Path("b.WAV"), Path("c.rmi"), Path("d.MP3"), Path("E.mp2"),
                                Path("f.mp1"), Path("g.atx")}));
}

TEST_F(SoundListTest, FolderWithoutSoundsGivesNoList)
{
    // An empty folder, one holding only a directory and a text file, and a missing folder all give
    // no list rather than an empty one.
    EXPECT_FALSE(sound::BuildSoundFolderList(soundtest::WindowsPath(dir.path())));
    std::filesystem::create_directory(dir / "only.mp3");
    Files({"notes.txt"});
    EXPECT_FALSE(sound::BuildSoundFolderList(soundtest::WindowsPath(dir.path())));
    EXPECT_FALSE(sound::BuildSoundFolderList(Path("missing")));
}

TEST_F(SoundListTest, ScreenChangeInSettingsModeByInterruptAndStatus)
{
    // Each row sets SoundInterrupt and the player status, then expects the calls made and the new
    // index, starting from index 0. With interrupt 0, status 1 or 2 closes and plays the next
    // sound. With interrupt 1, status 2 leaves it playing while 5 closes and moves on. In both
    // modes -1 plays without closing and 0 does nothing.
    const struct {
        uint8_t interrupt;
        int status;
        Calls calls;
        int32_t index;
    } cases[] = {
        {0, 1, {"close", "play a.wav"}, 1},
        {0, 2, {"close", "play a.wav"}, 1},
        {0, -1, {"play a.wav"}, 1},
        {0, 0, {}, 0},
        {1, 2, {}, 0},
        {1, 5, {"close", "play a.wav"}, 1},
        {1, -1, {"play a.wav"}, 1},
        {1, 0, {}, 0},
    };
    SoundList list = Files({"a.wav", "b.wav"});
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message()
                     << "SoundInterrupt " << int(row.interrupt) << ", status " << row.status);
        settings.SoundInterrupt = row.interrupt;
        player.status = row.status;
        player.calls.clear();
        // Reset each row, so a row that moved index to 1 does not shift the next one.
        index = 0;
        sound::SettingsModeSoundStep(player, settings, list, index);
        EXPECT_EQ(player.calls, row.calls);
        EXPECT_EQ(index, row.index);
    }
}

TEST_F(SoundListTest, ListPlaysRoundAndRandomOrderReshufflesEachPass)
{
    SoundList two = Files({"a.wav", "b.wav"});
    settings.SoundRandomOrder = 1;
    // Seeded so the random order is repeatable; with two sounds the expected order is a then b on
    // every pass.
    platform::RandSeed(3);
    EXPECT_EQ(PlaySettingsSteps(two, 6), (Calls{"a.wav", "b.wav", "a.wav", "b.wav", "a.wav", "b.wav"}));

    SoundList five = Files({"1.wav", "2.wav", "3.wav", "4.wav", "5.wav"});
    index = 0;
    std::set<Calls> orders;
    for (int pass = 0; pass < 4; ++pass) {
        const Calls played = PlaySettingsSteps(five, 5);
        // Five distinct names in five steps means each sound once per pass.
        EXPECT_EQ(std::set<std::string>(played.begin(), played.end()).size(), 5u) << "each sound once a pass";
        orders.insert(played);
    }
    // Across four passes at least two different orders are expected.
    EXPECT_GT(orders.size(), 1u) << "a new order for each pass";

    settings.SoundRandomOrder = 0;
    SoundList sorted = Files({"1.wav", "2.wav", "3.wav"});
    index = 0;
    // Four steps over three sounds wrap round to 1.wav.
    EXPECT_EQ(PlaySettingsSteps(sorted, 4), (Calls{"1.wav", "2.wav", "3.wav", "1.wav"}));
}

TEST_F(SoundListTest, MissingSoundSetsTheErrorLineAndTheListMovesOn)
{
    SoundList list = Files({"a.wav"});
    list.insert(list.begin(), Path("gone.wav"));
    // Two steps over the two entries play only a.wav, set the error line for the missing one and
    // leave index back at 0.
    EXPECT_EQ(PlaySettingsSteps(list, 2), Calls{"a.wav"});
    EXPECT_EQ(settings.SoundErrorLine, " ERROR!! Sound File Missing!  -  " + Path("gone.wav"));
    EXPECT_EQ(index, 0);
}

TEST_F(SoundListTest, DesignModeWithInterruptPlaysTheDesignListToEachEnd)
{
    settings.SoundInterrupt = 1;
    settings.SoundRandomOrder = 1; // plays no part in design mode
    SoundList list = Files({"1.wav", "2.wav", "3.wav", "4.wav"});
    const auto step = [&](int status) {
        player.status = status;
        player.calls.clear();
        sound::DesignModeSoundStep(player, settings, &list, index, false, "");
        return player.calls;
    };
    // With interrupt on, statuses 2 and 0 leave things alone, -1 starts the first entry, and 1
    // closes and starts the next, leaving index at 2.
    EXPECT_EQ(step(2), Calls{});
    EXPECT_EQ(step(0), Calls{});
    EXPECT_EQ(step(-1), Calls{"play 1.wav"});
    EXPECT_EQ(step(1), (Calls{"close", "play 2.wav"}));
    EXPECT_EQ(index, 2);

    player.calls.clear();
    // A null design list plays nothing, even when the screen has a sound of its own.
    sound::DesignModeSoundStep(player, settings, nullptr, index, true, Path("1.wav"));
    EXPECT_EQ(player.calls, Calls{}) << "no design list, no sound";

    settings.ScreenDesignRandom = 1;
    platform::RandSeed(5);
    index = 0;
    std::set<Calls> orders;
    for (int pass = 0; pass < 4; ++pass) {
        Calls played;
        for (int i = 0; i < 4; ++i) {
            // back() is the play call that follows "close", so each pass collects four played
            // names.
            played.push_back(step(1).back());
        }
        orders.insert(played);
    }
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(SoundListTest, DesignModeWithoutInterruptPlaysEachScreensOwnSound)
{
    Files({"own.wav"});
    const auto step = [&](int status, bool soundOn, const std::string& file) {
        player.status = status;
        player.calls.clear();
        sound::DesignModeSoundStep(player, settings, nullptr, index, soundOn, file);
        return player.calls;
    };
    EXPECT_EQ(step(2, false, ""), Calls{}) << "a screen without a sound leaves the last one playing";
    // With status 2 the current sound is stopped and the window closed before the screen's own
    // sound plays.
    EXPECT_EQ(step(2, true, Path("own.wav")), (Calls{"stop", "close window", "play own.wav"}));
    EXPECT_EQ(step(-1, true, Path("own.wav")), Calls{"play own.wav"});
    EXPECT_EQ(step(0, true, Path("own.wav")), Calls{});

    // A 250-character name that is never written, so the file is missing and no play follows the
    // stop and close.
    const std::string longPath = Path(std::string(250, 'n') + ".wav");
    EXPECT_EQ(step(1, true, longPath), (Calls{"stop", "close window"}));
    // The prefix plus the long path exceed 255 characters, so only the first 255 are expected in
    // the error line.
    EXPECT_EQ(settings.SoundErrorLine, (" ERROR!! Sound File Missing!  -  " + longPath).substr(0, 255));
}

} // namespace
