/*
 * Tests how TScrnSavSettings reads and writes its INI file in a temporary Windows directory:
 * defaults without a file, the key order, the scrambling of six texts, round trips of extreme
 * values, the 256-character cut on reading, partial reads on bad values, eight-bit flags, broken
 * files, Windows-1252 text, replacement that survives a killed writer, links and password hashes.
 * StoredFields flattens an object into its keys and values in file order, so whole objects compare
 * in one assertion and index i names the same key in StoredFields, DefaultFields and any object
 * passed in. Sample gives each field a value different from its default.
 */
#include "settings/ScrnSavSettings.h"

#include "platform/AnsiText.h"
#include "settings/Scramble.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TempDir.h"
#include "tests/settings/HardText.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using settings::TScrnSavSettings;
using Fields = std::vector<std::pair<std::string, std::string>>;

// Every stored value under its INI key, in the order of the file.
Fields StoredFields(const TScrnSavSettings& s)
{
    // to_string turns every numeric field, flags included, into decimal text, so a flag of 200
    // compares as "200" and not as a character.
    const auto n = [](auto value) { return std::to_string(value); };
    Fields fields = {
        {"wx2zzed3", s.Password},
        {"wp05tge3ve", s.MainImageName},
        {"Image List No", n(s.ImageListNo)},
        {"File Type", n(s.FileType)},
        {"Top Text Pos", n(s.TopTextPos)},
        {"xz7jk801", s.BackgroundName},
        {"Backgrnd Image List No", n(s.BackgroundImageListNo)},
        {"Backgrnd File Type", n(s.BackgroundFileType)},
        {"Bottom Text Pos", n(s.BottomTextPos)},
        {"Backgrnd Color", s.BackgroundColor},
        {"Randomise Backgrounds", n(s.RandomiseBackgrounds)},
        {"u7isd320", s.TopMessage},
        {"Top Font", s.TopFont},
        {"Top Font Size", n(s.TopFontSize)},
        {"Top Font Style Bold", n(s.TopFontBold)},
        {"Top Font Style Italic", n(s.TopFontItalic)},
        {"Top Font Style Underline", n(s.TopFontUnderline)},
        {"Top Font Style Strikeout", n(s.TopFontStrikeout)},
        {"Top Font Color", s.TopFontColor},
        {"p0ft42av", s.BottomMessage},
        {"Bottom Font", s.BottomFont},
        {"Bottom Font Size", n(s.BottomFontSize)},
        {"Bottom Font Style Bold", n(s.BottomFontBold)},
        {"Bottom Font Style Italic", n(s.BottomFontItalic)},
        {"Bottom Font Style Underline", n(s.BottomFontUnderline)},
        {"Bottom Font Style Strikeout", n(s.BottomFontStrikeout)},
        {"Bottom Font Color", s.BottomFontColor},
    };
    // Always 16 colour entries: a shorter list shows its missing entries as "(none)" instead of
    // reading past its end.
    for (size_t i = 0; i < 16; ++i)
        fields.emplace_back("CustomColor" + n(i), i < s.CustomColors.size() ? s.CustomColors[i] : "(none)");
    const Fields rest = {
        {"TransOnOff", n(s.TransOnOff)},
        {"TransSpeed", n(s.TransSpeed)},
        {"TransFillColors", n(s.TransFillColors)},
        {"TransDelay", n(s.TransDelay)},
        {"MainSingleFileOrDirectory", n(s.MainSingleFileOrDirectory)},
        {"MainDirRandomOrSort", n(s.MainDirRandomOrSort)},
        {"BKSingleFileOrDirectory", n(s.BKSingleFileOrDirectory)},
        {"BKDirRandomOrSort", n(s.BKDirRandomOrSort)},
        {"Size Bitmap", n(s.SizeBitmap)},
        {"wrtuqswt", s.SoundDirectory},
        {"SoundOnOff", n(s.SoundOnOff)},
        {"SoundRandomOrder", n(s.SoundRandomOrder)},
        {"SoundInterrupt", n(s.SoundInterrupt)},
        {"Top Text Random", n(s.TopTextRandom)},
        {"Bottom Text Random", n(s.BottomTextRandom)},
        {"Screen Designer On Off", n(s.ScreenDesignerOnOff)},
        {"Screen Designer File Path", s.ScreenDesignerFilePath},
        {"Screen Design Random", n(s.ScreenDesignRandom)},
        {"SoundSDOnOff", n(s.SoundSDOnOff)},
        {"Honour Photo Orientation", n(s.HonourPhotoOrientation)},
    };
    // The remaining keys follow the colours, matching their place in the file between Bottom Font
    // Color and TransOnOff.
    fields.insert(fields.end(), rest.begin(), rest.end());
    return fields;
}

// The fields a Read with no file gives, in the same order as StoredFields, so the two lists
// compare entry by entry.
Fields DefaultFields()
{
    Fields fields = {
        {"wx2zzed3", "NONE"},
        {"wp05tge3ve", "dogrun"},
        {"Image List No", "19"},
        {"File Type", "4"},
        {"Top Text Pos", "1"},
        {"xz7jk801", "back2"},
        {"Backgrnd Image List No", "4"},
        {"Backgrnd File Type", "4"},
        {"Bottom Text Pos", "1"},
        {"Backgrnd Color", "16777215"},
        {"Randomise Backgrounds", "1"},
        {"u7isd320", "Making a Screen Saver"},
        {"Top Font", "Arial"},
        {"Top Font Size", "42"},
        {"Top Font Style Bold", "1"},
        {"Top Font Style Italic", "0"},
        {"Top Font Style Underline", "0"},
        {"Top Font Style Strikeout", "0"},
        {"Top Font Color", "65535"},
        {"p0ft42av", "Is Fun & Easy To Do!"},
        {"Bottom Font", "Arial"},
        {"Bottom Font Size", "42"},
        {"Bottom Font Style Bold", "1"},
        {"Bottom Font Style Italic", "0"},
        {"Bottom Font Style Underline", "0"},
        {"Bottom Font Style Strikeout", "0"},
        {"Bottom Font Color", "65280"},
    };
    // The default colours run from "ColorA=FFFFFF" to "ColorP=FFFFFF", since 'A' + 15 is 'P'.
    for (int i = 0; i < 16; ++i)
        fields.emplace_back("CustomColor" + std::to_string(i),
                            std::string("Color") + char('A' + i) + "=FFFFFF");
    const Fields rest = {
        {"TransOnOff", "1"},
        {"TransSpeed", "0"},
        {"TransFillColors", "2"},
        {"TransDelay", "7"},
        {"MainSingleFileOrDirectory", "0"},
        {"MainDirRandomOrSort", "0"},
        {"BKSingleFileOrDirectory", "0"},
        {"BKDirRandomOrSort", "0"},
        {"Size Bitmap", "0"},
        {"wrtuqswt", ""},
        {"SoundOnOff", "0"},
        {"SoundRandomOrder", "1"},
        {"SoundInterrupt", "1"},
        {"Top Text Random", "0"},
        {"Bottom Text Random", "0"},
        {"Screen Designer On Off", "0"},
        {"Screen Designer File Path", "C:\\My Documents\\"},
        {"Screen Design Random", "0"},
        {"SoundSDOnOff", "1"},
        {"Honour Photo Orientation", "1"},
    };
    fields.insert(fields.end(), rest.begin(), rest.end());
    return fields;
}

// Every value different from its default: long scrambled texts with characters of every UTF-8
// length and the bytes that scramble badly, extreme numbers, flags held as other numbers.
TScrnSavSettings Sample()
{
    TScrnSavSettings s;
    // Already in hash form, so Write and Read must carry it through unchanged without hashing it
    // again.
    s.Password = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0$aGFzaGhhc2hoYXNoaGFzaA";
    // The four long scrambled texts each take a different HardText variant, so between them every
    // breaking byte is hit at different positions.
    s.MainImageName = test::HardText(256, 0);
    s.ImageListNo = -7;
    s.FileType = 6;
    s.TopTextPos = 2;
    s.BackgroundName = test::HardText(256, 1);
    s.BackgroundImageListNo = 38;
    s.BackgroundFileType = 2;
    s.BottomTextPos = 0;
    s.BackgroundColor = "255";
    s.RandomiseBackgrounds = 0;
    s.TopMessage = test::HardText(256, 2);
    s.TopFont = "Schrift \u00dcberall";
    // The largest int; its partner below is the smallest.
    s.TopFontSize = 2147483647;
    s.TopFontBold = 0;
    s.TopFontItalic = 1;
    // A flag holding 200 checks that flags round-trip as numbers and are not forced to 0 or 1.
    s.TopFontUnderline = 200;
    s.TopFontStrikeout = 1;
    s.TopFontColor = "123456";
    // Leading and trailing blanks and quotes are the characters an INI value loses at its ends;
    // the round trip must keep them.
    s.BottomMessage = " \"quoted\" and blanks ";
    s.BottomFont = "Liberation Serif";
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int, so
    // negating it would give a wider type.
    s.BottomFontSize = -2147483647 - 1;
    s.BottomFontBold = 0;
    s.BottomFontItalic = 1;
    s.BottomFontUnderline = 1;
    s.BottomFontStrikeout = 1;
    s.BottomFontColor = "0";
    for (int i = 0; i < 16; ++i)
        s.CustomColors.push_back(std::string("Color") + char('A' + i) + "=0A0B" + std::to_string(10 + i));
    s.TransOnOff = 0;
    s.TransSpeed = 5;
    s.TransFillColors = 1;
    // The largest 32-bit unsigned value; BadValueStopsTheRead shows that one more fails to read.
    s.TransDelay = 4294967295u;
    s.MainSingleFileOrDirectory = 3;
    s.MainDirRandomOrSort = 1;
    s.BKSingleFileOrDirectory = 1;
    s.BKDirRandomOrSort = 1;
    s.SizeBitmap = 1;
    s.SoundDirectory = test::HardText(256, 3);
    s.SoundOnOff = 1;
    s.SoundRandomOrder = 0;
    s.SoundInterrupt = 0;
    s.TopTextRandom = 1;
    s.BottomTextRandom = 1;
    s.ScreenDesignerOnOff = 1;
    // A path with non-ASCII characters checks that unscrambled texts keep their UTF-8.
    s.ScreenDesignerFilePath = "D:\\Entw\u00fcrfe\\Sch\u00f6ne Gr\u00fc\u00dfe.mrv";
    s.ScreenDesignRandom = 1;
    s.SoundSDOnOff = 0;
    s.HonourPhotoOrientation = 0;
    return s;
}

std::string IniPath(const test::TempDir& dir)
{
    // The full path of the INI file inside the test directory.
    return (dir / settings::IniFileName).string();
}

// The file with the line of `key` replaced by `line`.
std::string WithLine(const std::string& ini, const std::string& key, const std::string& line)
{
    // The leading newline and trailing '=' match only a whole key at the start of a line, so "Top
    // Font" cannot match "Top Font Size"; the + 1 keeps that newline in the prefix. The key must
    // not be on the first line and its line must end with a newline.
    const size_t start = ini.find("\n" + key + "=") + 1;
    return ini.substr(0, start) + line + ini.substr(ini.find('\n', start));
}

// The value stored under `key` in the file.
std::string StoredValue(const std::string& ini, const std::string& key)
{
    // The + 2 skips the newline and the '=': for "Top Font", eight characters found at position p,
    // the value starts at p + 10.
    const size_t start = ini.find("\n" + key + "=") + key.size() + 2;
    return ini.substr(start, ini.find('\n', start) - start);
}

TEST(ScrnSavSettings, NoFileGivesTheDefaults)
{
    // A new, empty Windows directory for this test.
    test::ScopedWindowsDir dir;
    TScrnSavSettings s;
    s.ImageErrorLine = "image";
    s.BackgroundErrorLine = "background";
    s.SoundErrorLine = "sound";
    // With no file, Read still succeeds, fills in the defaults and leaves the three error lines as
    // set before the call.
    EXPECT_TRUE(s.Read());
    EXPECT_EQ(StoredFields(s), DefaultFields());
    EXPECT_FALSE(s.HasPassword());
    EXPECT_EQ(s.ImageErrorLine, "image");
    EXPECT_EQ(s.BackgroundErrorLine, "background");
    EXPECT_EQ(s.SoundErrorLine, "sound");
    // Reading alone must not create the file.
    EXPECT_FALSE(std::filesystem::exists(IniPath(dir)));
}

TEST(ScrnSavSettings, FreshFileListsEveryKeyInOrderAndHidesTheSixTexts)
{
    test::ScopedWindowsDir dir;
    TScrnSavSettings s;
    ASSERT_TRUE(s.Read());
    s.MainImageName = "C:\\pics\\dog.bmp";
    s.TopMessage = "Hello there";
    ASSERT_TRUE(s.Write());

    const std::string ini = dir.read(settings::IniFileName);
    // The text before '=' on each line; the header has no '=', so find gives npos and substr keeps
    // the whole "[Mirovane]" line.
    std::vector<std::string> keys, expectedKeys = {"[Mirovane]"};
    std::istringstream lines(ini);
    for (std::string line; std::getline(lines, line);)
        keys.push_back(line.substr(0, line.find('=')));
    const std::set<std::string> scrambled = {"wx2zzed3", "wp05tge3ve", "xz7jk801",
                                             "u7isd320", "p0ft42av",   "wrtuqswt"};
    for (const auto& [key, value] : DefaultFields()) {
        expectedKeys.push_back(key);
        // Only unscrambled values can be compared as text; the six scrambled ones are checked
        // below by the absence of their plain text.
        if (!scrambled.contains(key)) {
            EXPECT_EQ(StoredValue(ini, key), value) << key;
        }
    }
    EXPECT_EQ(keys, expectedKeys);

    // Fragments such as "pics" and "Hello" check that no part of a plain text shows through, not
    // just the whole string.
    for (const std::string plain : {"NONE", "C:\\pics\\dog.bmp", "pics", "back2", "Hello", "Is Fun"})
        EXPECT_EQ(ini.find(plain), std::string::npos) << plain;
    // An empty sound directory is stored as an empty value, so scrambling nothing gives nothing.
    EXPECT_EQ(StoredValue(ini, "wrtuqswt"), "");
}

TEST(ScrnSavSettings, EveryKeyComesBack)
{
    test::ScopedWindowsDir dir;
    const TScrnSavSettings written = Sample();
    // Sample holds long hard texts, extreme numbers and odd flags; each must read back exactly.
    ASSERT_TRUE(written.Write());
    TScrnSavSettings read;
    EXPECT_TRUE(read.Read());
    EXPECT_EQ(StoredFields(read), StoredFields(written));

    const std::string ini = dir.read(settings::IniFileName);
    for (const auto& text : {written.Password, written.MainImageName, written.BackgroundName,
                             written.TopMessage, written.BottomMessage, written.SoundDirectory})
        EXPECT_EQ(ini.find(text), std::string::npos) << text;
    // The password hash is scrambled too, so even its "$argon2id$" prefix must not appear in the
    // file.
    EXPECT_EQ(ini.find("argon2"), std::string::npos);
}

TEST(ScrnSavSettings, LongTextsAreWrittenWholeAndReadAs256Characters)
{
    test::ScopedWindowsDir dir;
    TScrnSavSettings written = Sample();
    std::string emoji, euro;
    for (int i = 0; i < 300; ++i)
        emoji += "\U0001F600";
    for (int i = 0; i < 1000; ++i)
        euro += "\u20ac";
    written.TopMessage = emoji;
    written.TopFont = euro; // 3000 bytes: the read buffer ends inside a character
    written.BottomMessage = test::HardText(700);
    ASSERT_TRUE(written.Write());

    const std::string ini = dir.read(settings::IniFileName);
    EXPECT_EQ(settings::Unscramble(StoredValue(ini, "u7isd320")), emoji);
    EXPECT_EQ(StoredValue(ini, "Top Font"), euro);
    EXPECT_EQ(settings::Unscramble(StoredValue(ini, "p0ft42av")), written.BottomMessage);

    TScrnSavSettings read;
    EXPECT_TRUE(read.Read());
    // The cut counts characters, not bytes, so 256 emoji (1024 bytes) come back and no character
    // is split.
    EXPECT_EQ(read.TopMessage, platform::CutToChars(emoji, 256));
    EXPECT_EQ(read.TopFont, platform::CutToChars(euro, 256));
    EXPECT_EQ(read.BottomMessage, platform::CutToChars(written.BottomMessage, 256));
    // Values after the long texts still read correctly.
    EXPECT_EQ(read.TopFontSize, written.TopFontSize);
}

// A value that cannot be converted stops the read: the keys before it are read, it and every
// later key keep the values of a new object, even when the object held others before.
TEST(ScrnSavSettings, BadValueStopsTheRead)
{
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"Image List No", "12x"},         {"Top Font Size", "abc"}, {"Top Font Style Bold", "99999999999"},
        {"Randomise Backgrounds", "1.5"}, {"TransOnOff", ""},       {"TransDelay", "-1"},
        {"TransDelay", "4294967296"},     {"TransSpeed", "0x10"},   {"SoundSDOnOff", "on"},
        {"Screen Design Random", "+-1"},
    };
    // One file is written from Sample, and each case changes one line of it.
    test::ScopedWindowsDir dir;
    ASSERT_TRUE(Sample().Write());
    const std::string ini = dir.read(settings::IniFileName);
    const Fields sample = StoredFields(Sample());
    // A fresh object's fields, before any Read, give the values that the bad key and every later
    // key must show.
    const Fields empty = StoredFields(TScrnSavSettings());
    for (const auto& c : cases) {
        // Each case starts again from the whole Sample file with only its own line replaced.
        dir.write(settings::IniFileName, WithLine(ini, c.key, std::string(c.key) + "=" + c.value));
        // The object starts as Sample, so later keys showing a fresh object's values prove that
        // Read resets them and does not merely skip them.
        TScrnSavSettings read = Sample();
        EXPECT_FALSE(read.Read()) << c.key;
        const Fields fields = StoredFields(read);
        bool reached = false;
        for (size_t i = 0; i < fields.size(); ++i) {
            // reached turns true at the bad key and stays true for every later field.
            reached = reached || fields[i].first == c.key;
            EXPECT_EQ(fields[i].second, reached ? empty[i].second : sample[i].second)
                << c.key << "=" << c.value << ": " << fields[i].first;
        }
    }
}

TEST(ScrnSavSettings, FlagsKeepTheLowEightBits)
{
    const struct {
        const char* stored;
        uint8_t flag;
    } cases[] = {{"0", 0}, {"1", 1}, {"256", 0}, {"257", 1}, {"-1", 255}, {"+2", 2}, {" 512 ", 0}};
    for (const auto& c : cases) {
        test::ScopedWindowsDir dir;
        // Only this key is in the file; every other key takes its default.
        dir.write(settings::IniFileName, std::string("[Mirovane]\nSoundSDOnOff=") + c.stored + "\n");
        TScrnSavSettings s;
        EXPECT_TRUE(s.Read());
        EXPECT_EQ(s.SoundSDOnOff, c.flag) << c.stored;
    }
}

// Hand-made and broken files give the defaults, or the partial read, and never a crash.
TEST(ScrnSavSettings, MangledFilesGiveDefaultsOrAPartialRead)
{
    std::string binary;
    // 5000 bytes of fixed noise, which include NULs, newlines and the escape byte.
    for (int i = 0; i < 5000; ++i)
        binary += static_cast<char>((i * 7919 + i / 7) % 256);
    const struct {
        std::string content;
        bool complete;
        std::string topFontSize;
    } cases[] = {
        {"", true, "42"},
        {binary, true, "42"},
        {"[Other]\nTop Font Size=12\n", true, "42"},
        {"[MIROVANE]\r\n  top font size = 12 \r\nTop Font Size=13", true, "12"},
        {"[Mirovane]\nTop Font Size=" + std::string(100000, '9') + "\n", false, "0"},
        {"[Mirovane]\nTop Font Size=\"12\"\nwp05tge3ve=\x01", true, "12"},
        {"[Mirovane]\n" + binary, true, "42"},
        {std::string("[Mirovane]\nTop Font Size=1\0"
                     "2\n",
                     29),
         true, "1"},
    };
    for (const auto& c : cases) {
        test::ScopedWindowsDir dir;
        dir.write(settings::IniFileName, c.content);
        TScrnSavSettings s;
        // The first 60 bytes are enough to tell which case failed.
        EXPECT_EQ(s.Read(), c.complete) << c.content.substr(0, 60);
        EXPECT_EQ(std::to_string(s.TopFontSize), c.topFontSize) << c.content.substr(0, 60);
    }
}

TEST(ScrnSavSettings, Windows1252TextsReadAsTheirCharacters)
{
    test::ScopedWindowsDir dir;
    // Bytes that are not valid UTF-8 are read as Windows-1252, both in plain values and in
    // scrambled ones after unscrambling: 0xE9 becomes é, 0x80 becomes €, and 0x93 and 0x94 become
    // curly quotes.
    dir.write(settings::IniFileName, "[Mirovane]\nTop Font=Caf\xe9 \x80\n"
                                     "u7isd320=" +
                                         settings::Scramble("Gr\xfc\xdf"
                                                            "e \x93quoted\x94") +
                                         "\n");
    TScrnSavSettings s;
    EXPECT_TRUE(s.Read());
    EXPECT_EQ(s.TopFont, "Caf\u00e9 \u20ac");
    EXPECT_EQ(s.TopMessage, "Gr\u00fc\u00dfe \u201cquoted\u201d");
}

TEST(ScrnSavSettings, WriteStopsAtTheFirstFailure)
{
    test::ScopedWindowsDir dir;
    TScrnSavSettings s = Sample();
    // With five colours instead of sixteen, Write fails at the sixth.
    s.CustomColors.resize(5);
    EXPECT_FALSE(s.Write());
    const std::string ini = dir.read(settings::IniFileName);
    // The keys before the failure are in the file; the failing key and every key after it are not.
    EXPECT_NE(ini.find("\nCustomColor4="), std::string::npos);
    EXPECT_EQ(ini.find("\nCustomColor5="), std::string::npos);
    EXPECT_EQ(ini.find("\nTransOnOff="), std::string::npos);
}

TEST(ScrnSavSettings, UnwritableWindowsDirectoryKeepsTheOldFile)
{
    test::ScopedWindowsDir dir;
    TScrnSavSettings old;
    ASSERT_TRUE(old.Read());
    ASSERT_TRUE(old.Write());
    const std::string before = dir.read(settings::IniFileName);
    // The file itself stays writable; only the directory forbids new entries, which is enough to
    // make Write fail.
    chmod(IniPath(dir).c_str(), 0644);
    chmod(dir.path().c_str(), 0555);
    // The write runs in a child process, and its result comes back through InChild.
    EXPECT_FALSE(test::InChild([] { return Sample().Write(); }, true));
    // Write access is restored before reading, so the directory can be inspected and removed.
    chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(dir.read(settings::IniFileName), before);
    // The failed write leaves no other file beside the INI file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A writer killed at any moment leaves the old settings or the new ones, never a mix, and no
// temporary file that outlives the next write.
TEST(ScrnSavSettings, AKilledWriteLeavesTheOldOrTheNewFileWhole)
{
    test::ScopedWindowsDir dir;
    TScrnSavSettings defaults;
    ASSERT_TRUE(defaults.Read());
    const TScrnSavSettings sample = Sample();
    ASSERT_TRUE(sample.Write());
    const std::string sampleFile = dir.read(settings::IniFileName);
    ASSERT_TRUE(defaults.Write());
    const std::string defaultsFile = dir.read(settings::IniFileName);

    // A fixed seed makes the kill delays the same on every run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delayMicroseconds(0, 20'000);
    for (int kill = 0; kill < 40; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child alternates the two files until it is killed; reaching _exit means a write
            // failed, which the WIFSIGNALED check reports. _exit also skips the parent's exit
            // handlers in the forked child.
            while (sample.Write() && defaults.Write()) {
            }
            _exit(1);
        }
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed";
        const std::string ini = dir.read(settings::IniFileName);
        // The file after a kill must match one of the two complete files byte for byte.
        ASSERT_TRUE(ini == sampleFile || ini == defaultsFile) << "kill " << kill << ":\n" << ini;
        for (const std::string& name : test::FilesIn(dir.path())) {
            if (name != settings::IniFileName) {
                // A kill may leave a temporary file behind, but it must have the
                // ".Mirovane.ini.*.tmp" form.
                EXPECT_TRUE(name.starts_with(".Mirovane.ini.") && name.ends_with(".tmp")) << name;
            }
        }
    }
    ASSERT_TRUE(sample.Write());
    // One successful write removes any temporary files left by the killed writers.
    EXPECT_EQ(test::FilesIn(dir.path()), std::vector<std::string>{settings::IniFileName});
}

TEST(ScrnSavSettings, WriteThroughALinkKeepsTheLinkAndTheMode)
{
    test::ScopedWindowsDir dir;
    test::TempDir real;
    real.write("private.ini", "");
    chmod((real / "private.ini").c_str(), 0600);
    // The INI file is a link to a file with mode 0600 in another directory.
    std::filesystem::create_symlink(real / "private.ini", IniPath(dir));
    ASSERT_TRUE(Sample().Write());
    // Write replaces the target's contents, not the link itself.
    EXPECT_TRUE(std::filesystem::is_symlink(IniPath(dir)));
    TScrnSavSettings read;
    EXPECT_TRUE(read.Read());
    EXPECT_EQ(StoredFields(read), StoredFields(Sample()));
    struct stat info {};
    ASSERT_EQ(stat((real / "private.ini").c_str(), &info), 0);
    // The target keeps its restricted mode after the write.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST(ScrnSavSettings, PasswordIsKeptAsAHash)
{
    test::ScopedWindowsDir dir;
    TScrnSavSettings s;
    ASSERT_TRUE(s.Read());
    s.SetPassword("Pa\u00df w\u00f6rd");
    EXPECT_TRUE(s.HasPassword());
    // rfind with position 0 tests that the stored value starts with the argon2id prefix.
    EXPECT_EQ(s.Password.rfind("$argon2id$", 0), 0u) << s.Password;
    ASSERT_TRUE(s.Write());

    TScrnSavSettings read;
    ASSERT_TRUE(read.Read());
    EXPECT_TRUE(read.HasPassword());
    EXPECT_TRUE(read.VerifyPassword("Pa\u00df w\u00f6rd"));
    // Verification is case-sensitive, and an empty guess fails.
    EXPECT_FALSE(read.VerifyPassword("pa\u00df w\u00f6rd"));
    EXPECT_FALSE(read.VerifyPassword(""));
    EXPECT_EQ(dir.read(settings::IniFileName).find("w\u00f6rd"), std::string::npos);

    TScrnSavSettings again;
    again.SetPassword("Pa\u00df w\u00f6rd");
    // Hashing the same password twice must give different strings.
    EXPECT_NE(again.Password, s.Password) << "no salt";

    // Both "" and "NONE" clear the password to "NONE", which then verifies nothing, not even the
    // text "NONE".
    for (const std::string none : {"", "NONE"}) {
        s.SetPassword(none);
        EXPECT_EQ(s.Password, "NONE");
        EXPECT_FALSE(s.HasPassword());
        EXPECT_FALSE(s.VerifyPassword("NONE"));
    }
    // A stored value that is not a well-formed hash never matches, neither plain text equal to the
    // guess nor a 500-character run of '$'.
    EXPECT_FALSE(TScrnSavSettings::PasswordMatches("plain text", "plain text"));
    EXPECT_FALSE(TScrnSavSettings::PasswordMatches(std::string(500, '$'), "x"));
}

} // namespace
