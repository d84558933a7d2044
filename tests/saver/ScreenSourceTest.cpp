/*
 * Runs TScreenSource against files written to the fixture's drive C: and checks the settings it
 * hands out screen by screen. Each test starts from quiet settings, changes a few fields, opens a
 * source and reads Settings() after each PrepareNextScreen call, mostly through the Screens
 * helper. The cases cover message text files, image folders with broken, vanished or single
 * entries, and screen design files, including when a design falls back to the plain settings.
 */
#include "saver/ScreenSource.h"

#include "designer/document/ScreenDesign.h"
#include "designer/document/ScreenRec.h"
#include "platform/Random.h"
#include "tests/imaging/ImageFixtures.h"
#include "tests/saver/SaverTestSupport.h"

#include <QElapsedTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using saver::TScreenSource;
using saver_test::SaverFixture;
using settings::TScrnSavSettings;

namespace {

class ScreenSourceTest : public testing::Test, public SaverFixture {
protected:
    std::unique_ptr<TScreenSource> Open(const TScrnSavSettings& s)
    {
        // Every source is 400 by 300 and is handed never_, which no test here sets.
        return std::make_unique<TScreenSource>(s, 400, 300, false, nullptr, never_);
    }

    // The value `field` takes on each of `screens` successive screens.
    template <typename Field>
    static std::vector<std::string> Screens(TScreenSource& source, int screens, Field field)
    {
        std::vector<std::string> seen;
        for (int i = 0; i < screens; ++i) {
            // PrepareNextScreen runs before each read, so element 0 is the first screen shown
            // rather than the state straight after opening.
            source.PrepareNextScreen();
            seen.push_back(field(source.Settings()));
        }
        return seen;
    }

    // Quiet settings whose main images come from `folder`.
    static TScrnSavSettings MainImageFolder(const std::string& folder)
    {
        auto s = QuietSettings();
        s.FileType = 6;
        s.MainImageName = folder;
        s.MainSingleFileOrDirectory = 3;
        return s;
    }

    static std::string Top(const TScrnSavSettings& s) { return s.TopMessage; }
    static std::string MainImage(const TScrnSavSettings& s) { return s.MainImageName; }

    std::string WriteDesign(const std::string& name, const std::vector<std::string>& topTexts)
    {
        std::string bytes;
        for (const auto& text : topTexts) {
            // Each record starts from the default template with only its top text and BackFileType
            // changed; the stored records are appended back to back, so the file holds one whole
            // record per entry of topTexts.
            designer::TScreenRec rec = designer::NewScreenRec(designer::DefaultScreenTemplate());
            rec.TopText = text;
            rec.BackFileType = 2;
            const auto stored = designer::WriteScreenRec(rec);
            bytes.append(stored.begin(), stored.end());
        }
        return Write(name, bytes);
    }

    std::atomic<bool> never_{false};
};

struct MessageFileCase {
    const char* name;
    const char* file; // null: no such file
    const char* message;
    std::vector<std::string> expected; // the top message on four successive screens
};

// gtest uses this overload to print a failing case by its name instead of dumping its bytes.
void PrintTo(const MessageFileCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageFileTest : public ScreenSourceTest, public testing::WithParamInterface<MessageFileCase> {};

TEST_P(MessageFileTest, TopMessageOnSuccessiveScreens)
{
    const auto& c = GetParam();
    if (c.file)
        Write("notes.txt", c.file);
    auto s = QuietSettings();
    s.TopMessage = c.message;
    auto source = Open(s);
    EXPECT_EQ(Screens(*source, 4, Top), c.expected);
}

// A line ends at CR LF, LF or a lone CR, a final break adds no line, and after the last line the
// cycle returns to the first. A missing file and a file whose last line is empty (one\n\n) show
// their own notice on every screen; {4, text} is four copies of it. A message too short to be a
// path (C:) or without a drive colon (C;) is shown as typed.
INSTANTIATE_TEST_SUITE_P(
    Rules, MessageFileTest,
    testing::Values(
        MessageFileCase{
            "ThreeLinesCycle", "one\r\ntwo\nthree\r\n", "C:\\notes.txt", {"one", "two", "three", "one"}},
        MessageFileCase{"LastLineWithoutBreak", "one\rtwo", "C:\\notes.txt", {"one", "two", "one", "two"}},
        MessageFileCase{"Missing", nullptr, "C:\\notes.txt", {4, "Text File Missing: C:\\notes.txt"}},
        MessageFileCase{"Empty", "", "C:\\notes.txt", {4, "C:\\notes.txt is empty"}},
        MessageFileCase{"LastLineEmpty", "one\n\n", "C:\\notes.txt", {4, "C:\\notes.txt is empty"}},
        MessageFileCase{"Windows1252Bytes", "caf\xE9\n", "C:\\notes.txt", {4, "caf\xC3\xA9"}},
        MessageFileCase{"TwoCharacters", nullptr, "C:", {4, "C:"}},
        MessageFileCase{"NoDriveColon", nullptr, "C;\\notes.txt", {4, "C;\\notes.txt"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenSourceTest, RandomLinesShowEveryLineOncePerPass)
{
    // A fixed seed makes the shuffled order the same on every run.
    platform::RandSeed(7);
    Write("notes.txt", "a\nb\nc\nd\n");
    auto s = QuietSettings();
    s.BottomMessage = "C:\\notes.txt";
    s.BottomTextRandom = 1;
    auto source = Open(s);
    const auto seen = Screens(*source, 12, [](const TScrnSavSettings& s) { return s.BottomMessage; });
    // Twelve screens over four lines are three passes; each slice of four must contain all four
    // lines, so no line repeats within a pass.
    for (int pass = 0; pass < 3; ++pass) {
        std::set<std::string> lines(seen.begin() + pass * 4, seen.begin() + pass * 4 + 4);
        EXPECT_EQ(lines, (std::set<std::string>{"a", "b", "c", "d"})) << "pass " << pass;
    }
}

TEST_F(ScreenSourceTest, HugeLineAndInvalidBytesAreShownCut)
{
    std::string huge;
    // Repeats the pattern until the first line is at least 1 MiB, far past the cut and full of the
    // non-ASCII bytes the test name refers to.
    while (huge.size() < (1u << 20))
        huge += "w\xF0\x9F\x98\x80rd \xFF\xFE ";
    Write("notes.txt", huge + "\nshort\n");
    auto s = QuietSettings();
    s.TopMessage = "C:\\notes.txt";
    QElapsedTimer timer;
    timer.start();
    auto source = Open(s);
    const auto seen = Screens(*source, 2, Top);
    // The 20 second bound only catches a read or conversion that takes far too long; the cut below
    // is counted in UCS-4 characters, not bytes.
    EXPECT_LT(timer.elapsed(), 20000);
    EXPECT_LE(QString::fromStdString(seen[0]).toUcs4().size(), 4096);
    EXPECT_EQ(seen[0].substr(0, 6), "w\xC3\xB0\xC5\xB8\xCB");
    // The second screen still gets the next line, so the cut does not swallow the rest of the
    // file.
    EXPECT_EQ(seen[1], "short");
}

TEST_F(ScreenSourceTest, FolderOfTwoImagesAlternatesAlphabeticallyEvenInRandomOrder)
{
    MakeFolder("pics");
    WriteBmp("pics/B.bmp", 4, 4, 0x00FF00);
    // B.bmp is written first, yet a.bmp is expected first even though 'B' precedes 'a' in byte
    // order, so the order ignores case and writing order. notes.txt is never listed, and the
    // random setting below still yields strict alternation.
    WriteBmp("pics/a.bmp", 4, 4, 0xFF0000);
    Write("pics/notes.txt", "not an image");
    auto s = QuietSettings();
    s.FileType = 6;
    s.MainImageName = "C:\\pics";
    s.MainSingleFileOrDirectory = 3;
    s.MainDirRandomOrSort = 1;
    auto source = Open(s);
    EXPECT_EQ(Screens(*source, 4, MainImage),
              (std::vector<std::string>{"C:\\pics\\a.bmp", "C:\\pics\\B.bmp", "C:\\pics\\a.bmp",
                                        "C:\\pics\\B.bmp"}));
    EXPECT_EQ(source->Settings().FileType, 6);
    // After four screens B.bmp, the green one, is composed: opaque green at (200, 150), the centre
    // of the 400 by 300 screen.
    EXPECT_EQ(source->ComposedBitmap().Image().pixel(200, 150), 0xFF00FF00u);
}

TEST_F(ScreenSourceTest, FolderListsPngWebpAndHeicPictures)
{
    MakeFolder("pics");
    QImage green(4, 4, QImage::Format_RGB32);
    green.fill(Qt::green);
    Write("pics/a.png", imaging_test::PngBytes(green));
    Write("pics/b.WebP", imaging_test::WebpBytes(green, true));
    // c.heic holds text, so it is shown as FileType 4 with a corrupt-file error line, which is
    // still set on the next screen's a.png; b.WebP shows the extension's case does not matter.
    Write("pics/c.heic", "not a photo");
    Write("pics/d.txt", "not an image");
    auto source = Open(MainImageFolder("C:\\pics"));
    const auto shown = Screens(*source, 4, [](const TScrnSavSettings& s) {
        return std::to_string(s.FileType) + " " + s.MainImageName + s.ImageErrorLine;
    });
    EXPECT_EQ(shown,
              (std::vector<std::string>{"6 C:\\pics\\a.png", "6 C:\\pics\\b.WebP",
                                        "4 C:\\pics\\c.heic ERROR!! File Corrupt!  -  C:\\pics\\c.heic",
                                        "6 C:\\pics\\a.png ERROR!! File Corrupt!  -  C:\\pics\\c.heic"}));
}

TEST_F(ScreenSourceTest, MissingFoldersShowPlaceholdersWithTheFolderOnEveryScreen)
{
    auto s = QuietSettings();
    s.FileType = 6;
    s.MainImageName = "C:\\gone";
    s.MainSingleFileOrDirectory = 3;
    s.BackgroundFileType = 5;
    s.BackgroundName = "C:\\gone too";
    s.BKSingleFileOrDirectory = 3;
    // Both the main and the background folder are absent, and RandomiseBackgrounds is on only to
    // show it is cleared; the loop below checks that this holds on the second screen too.
    s.RandomiseBackgrounds = 1;
    auto source = Open(s);
    for (int screen = 0; screen < 2; ++screen) {
        source->PrepareNextScreen();
        const auto& now = source->Settings();
        EXPECT_EQ(now.FileType, 4);
        EXPECT_EQ(now.ImageErrorLine, "C:\\gone");
        EXPECT_EQ(now.MainSingleFileOrDirectory, 0);
        EXPECT_EQ(now.BackgroundFileType, 4);
        EXPECT_EQ(now.BackgroundErrorLine, "C:\\gone too");
        EXPECT_EQ(now.RandomiseBackgrounds, 0);
    }
    // The placeholders are drawn: the screen is not the plain white of nothing.
    const QImage& screen = source->ComposedBitmap().Image();
    QImage white(screen.size(), screen.format());
    white.fill(Qt::white);
    EXPECT_NE(screen, white);
}

TEST_F(ScreenSourceTest, BrokenAndVanishingFilesOfAFolderBecomePlaceholders)
{
    MakeFolder("pics");
    WriteBmp("pics/a.bmp", 4, 4, 0x00FF00);
    Write("pics/b.bmp", "BM but nothing else");
    WriteBmp("pics/c.bmp", 4, 4, 0x00FF00);
    WriteBmp("pics/d.bmp", 4, 4, 0x00FF00);
    MakeFolder("tiles");
    WriteBmp("tiles/x.bmp", 4, 4, 0x00FF00);
    Write("tiles/y.bmp", "BM but nothing else");
    WriteBmp("tiles/z.bmp", 4, 4, 0x00FF00);
    auto s = QuietSettings();
    s.FileType = 6;
    s.MainImageName = "C:\\pics";
    s.MainSingleFileOrDirectory = 3;
    s.BackgroundFileType = 6;
    s.BackgroundName = "C:\\tiles";
    s.BKSingleFileOrDirectory = 3;
    auto source = Open(s);
    // d.bmp is removed after Open, so it is still in the folder's list when its turn comes.
    std::filesystem::remove(drive / "pics/d.bmp");
    // A broken file's error line stays over the good files after it, until another error
    // replaces it.
    const auto shown = Screens(*source, 4, [](const TScrnSavSettings& s) {
        return std::to_string(s.FileType) + s.ImageErrorLine + " | " + std::to_string(s.BackgroundFileType) +
               s.BackgroundErrorLine;
    });
    const std::string brokenMain = " ERROR!! File Corrupt!  -  C:\\pics\\b.bmp";
    const std::string brokenTile = " ERROR!! File Corrupt!  -  C:\\tiles\\y.bmp";
    // Screen 1 shows a.bmp and x.bmp cleanly. Screen 2 hits b.bmp and y.bmp, both corrupt, so both
    // switch to kind 4 with error lines. Screen 3 loads c.bmp and z.bmp, yet both lines stay.
    // Screen 4 finds d.bmp gone, whose missing line replaces the main one, while the tiles wrap to
    // x.bmp and keep the y.bmp line.
    EXPECT_EQ(shown,
              (std::vector<std::string>{"6 | 6", "4" + brokenMain + " | 4" + brokenTile,
                                        "6" + brokenMain + " | 6" + brokenTile,
                                        "4 ERROR!! File Missing!  -  C:\\pics\\d.bmp | 6" + brokenTile}));
    // The whole folder goes: its first entry is missing as well, and the saver goes on.
    std::filesystem::remove_all(drive / "pics");
    // The cycle wraps from d.bmp back to a.bmp, whose name is still given out.
    EXPECT_EQ(Screens(*source, 1, MainImage), std::vector<std::string>{"C:\\pics\\a.bmp"});
    EXPECT_EQ(source->Settings().ImageErrorLine, " ERROR!! File Missing!  -  C:\\pics\\a.bmp");
}

TEST_F(ScreenSourceTest, FolderOfOneImageIsASingleFileAndEndsPaintingOverTheLast)
{
    MakeFolder("one");
    const std::string only = WriteBmp("one/only.bmp", 4, 4, 0xFF0000);
    auto s = QuietSettings();
    s.FileType = 6;
    s.MainImageName = "C:\\one";
    s.MainSingleFileOrDirectory = 3;
    // TransFillColors is set to 2 only to show that a one-image folder resets it to 0.
    s.TransFillColors = 2;
    auto source = Open(s);
    // Read before any PrepareNextScreen: Open already resolves the folder to its only file and
    // drops the folder mode to 0.
    EXPECT_EQ(source->Settings().MainImageName, only);
    EXPECT_EQ(source->Settings().MainSingleFileOrDirectory, 0);
    EXPECT_EQ(source->Settings().TransFillColors, 0);
}

TEST_F(ScreenSourceTest, RandomDesignShowsEveryScreenOncePerPass)
{
    platform::RandSeed(11);
    auto s = QuietSettings();
    s.ScreenDesignerOnOff = 1;
    s.ScreenDesignerFilePath = WriteDesign("show.mrv", {"1", "2", "3", "4"});
    s.ScreenDesignRandom = 1;
    auto source = Open(s);
    // Stops here if the design file was not taken up, since the order checks below need design
    // mode.
    ASSERT_TRUE(source->DesignMode());
    const auto seen = Screens(*source, 12, Top);
    std::set<std::vector<std::string>> orders;
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<std::string> order(seen.begin() + pass * 4, seen.begin() + pass * 4 + 4);
        orders.insert(order);
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3", "4"})) << "pass " << pass;
    }
    // The three pass orders may not all be equal, so passes are not all shown in one order; seed
    // 11 keeps this check repeatable.
    EXPECT_GT(orders.size(), 1u);
}

struct DesignFallbackCase {
    const char* name;
    size_t bytes; // of a file of whole records of screen "design", then cut to this size
    bool errorLine;
};

void PrintTo(const DesignFallbackCase& c, std::ostream* out)
{
    *out << c.name;
}

class DesignFallbackTest : public ScreenSourceTest, public testing::WithParamInterface<DesignFallbackCase> {};

TEST_P(DesignFallbackTest, BadOrEmptyDesignFallsBackToSettings)
{
    const auto& c = GetParam();
    const std::string path = WriteDesign("show.mrv", {"design", "design"});
    // ScreenRecSize + 1 keeps one whole record and one stray byte, which gives the read error
    // line; 0 leaves an empty file, which falls back without one.
    std::filesystem::resize_file(drive / "show.mrv", c.bytes);
    auto s = QuietSettings();
    s.TopMessage = "settings";
    s.ScreenDesignerOnOff = 1;
    s.ScreenDesignerFilePath = path;
    auto source = Open(s);
    EXPECT_FALSE(source->DesignMode());
    EXPECT_EQ(Screens(*source, 1, Top), std::vector<std::string>{"settings"});
    EXPECT_EQ(source->Settings().ImageErrorLine,
              c.errorLine ? "ERROR: Reading File " + path + " into memory." : std::string());
}

INSTANTIATE_TEST_SUITE_P(Files, DesignFallbackTest,
                         testing::Values(DesignFallbackCase{"PartialRecord", designer::ScreenRecSize + 1,
                                                            true},
                                         DesignFallbackCase{"NoRecords", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenSourceTest, MissingDesignFileMeansSettingsMode)
{
    auto s = QuietSettings();
    s.ScreenDesignerOnOff = 1;
    s.ScreenDesignerFilePath = "C:\\nowhere.mrv";
    auto source = Open(s);
    EXPECT_FALSE(source->DesignMode());
    // A missing design file falls back with no error line, unlike one cut mid-record.
    EXPECT_TRUE(source->Settings().ImageErrorLine.empty());
}

} // namespace
