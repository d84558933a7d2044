/*
 * Exercises the screen-design document: loading and saving design files, the editing operations on
 * its list of screens, the blank-screen rule that guards some of them, copying a screen into the
 * saver settings, and shuffling. Designs are built from letter strings, one screen per letter with
 * that letter as its top text, and read back the same way, so each expected result is a short
 * string such as "ABDEC". File tests map drive C: to a fresh temporary folder and record message
 * boxes instead of showing them.
 */
#include "designer/document/ScreenDesign.h"

#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "settings/ScrnSavSettings.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace designer;
using platform::MessageAnswer;
using platform::MessageRequest;

namespace {

// A screen that is not blank, told apart by its top text.
TScreenRec Screen(const std::string& label)
{
    // Any top text counts as content, so each labelled screen is not blank.
    TScreenRec rec = NewScreenRec(DefaultScreenTemplate());
    rec.TopText = label;
    return rec;
}

// Screens labelled by the letters of `labels`; "_" makes a blank screen.
TScreenDesign DesignOf(const std::string& labels, size_t current)
{
    TScreenDesign design;
    // Emptied first so the design holds only the screens the labels describe, whatever a new
    // design starts with.
    design.Screens.clear();
    for (char label : labels)
        design.Screens.push_back(label == '_' ? NewScreenRec(DefaultScreenTemplate()) : Screen({label}));
    design.CurrentScreen = current;
    return design;
}

std::string Order(const TScreenDesign& design)
{
    std::string order;
    for (const TScreenRec& rec : design.Screens)
        order += IsBlankScreen(rec) ? "_" : rec.TopText;
    return order;
}

std::string RecordsOf(const std::string& labels)
{
    std::string bytes;
    for (char label : labels) {
        // The load and save tests treat a design file as these records back to back, comparing
        // whole files against such strings.
        const ScreenRecBytes rec = WriteScreenRec(Screen({label}));
        bytes.append(rec.begin(), rec.end());
    }
    return bytes;
}

// Design files on drive C:, which maps to a fresh folder; message boxes are recorded.
class DesignFiles : public testing::Test {
protected:
    test::TempDir dir;
    // Declared after dir, because members are built in declaration order and this mapping reads
    // dir's path.
    test::ScopedEnv drives{"MIROVANE_DRIVES", "C=" + dir.path().string()};
    std::vector<MessageRequest> messages;
    platform::ScopedMessageHandler recorder{[this](const MessageRequest& request) {
        messages.push_back(request);
        return MessageAnswer::Ok;
    }};
};

TEST_F(DesignFiles, LoadTakesEveryWholeRecordAndFailsOnAPartialOne)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
        std::string order; // the design afterwards
    };
    // An empty file loads as one blank screen; any length that is not a whole number of records
    // fails, and a failed load leaves the screens and the path as they were.
    const Case cases[] = {
        {"empty", "", true, "_"},
        {"one", RecordsOf("P"), true, "P"},
        {"three", RecordsOf("PQR"), true, "PQR"},
        {"three and a byte", RecordsOf("PQR") + "x", false, "XYZ"},
        {"a byte", "x", false, "XYZ"},
        {"one short", RecordsOf("PQR").substr(1), false, "XYZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("d.mrv", c.bytes);
        TScreenDesign design = DesignOf("XYZ", 3);
        design.DesignPath = "C:\\old.mrv";
        messages.clear();
        EXPECT_EQ(design.LoadDesign("C:\\d.mrv"), c.loads);
        EXPECT_EQ(Order(design), c.order);
        // Whatever the outcome, the current screen stays a valid 1-based index into the screens.
        EXPECT_GE(design.CurrentScreen, 1u);
        EXPECT_LE(design.CurrentScreen, design.ScreenCount());
        EXPECT_EQ(design.DesignPath, c.loads ? "C:\\d.mrv" : "C:\\old.mrv");
        EXPECT_EQ(design.Saved, c.loads);
        if (c.loads) {
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(design.CurrentScreen, 1u);
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, "There has been an error loading the file (C:\\d.mrv).");
            EXPECT_EQ(messages[0].caption, "Error");
        }
    }
}

TEST_F(DesignFiles, LoadFailsForFilesThatCannotBeRead)
{
    std::filesystem::create_directory(dir / "folder.mrv");
    // A missing file, a folder, an unmapped drive and a path with no drive each fail the same way:
    // one error message naming the path, and an unchanged design.
    for (const std::string path : {"C:\\missing.mrv", "C:\\folder.mrv", "Q:\\unmapped.mrv", "relative.mrv"}) {
        TScreenDesign design = DesignOf("XY", 2);
        messages.clear();
        EXPECT_FALSE(design.LoadDesign(path)) << path;
        EXPECT_EQ(Order(design), "XY");
        EXPECT_EQ(design.CurrentScreen, 2u);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "There has been an error loading the file (" + path + ").");
    }
}

TEST_F(DesignFiles, ANewScreenSavedAndReadBackIsBlankWithTheTemplateFonts)
{
    TScreenDesign design;
    design.NewScreenTemplate.TopFont = "Georgia";
    design.NewScreenTemplate.BottomFontSize = 12;
    // Changes to the new-screen template must reach the blank screen NewDesign creates and survive
    // a save and reload, while the other fields keep the default template's values.
    ASSERT_TRUE(design.NewDesign());
    ASSERT_TRUE(design.SaveDesign("C:\\new.mrv"));
    TScreenDesign loaded;
    ASSERT_TRUE(loaded.LoadDesign("C:\\new.mrv"));
    ASSERT_EQ(loaded.ScreenCount(), 1u);
    const TScreenRec& rec = loaded.Screens[0];
    EXPECT_TRUE(IsBlankScreen(rec));
    EXPECT_EQ(rec.BackColor, 0xFFFFFFu);
    EXPECT_EQ(rec.TopFont, "Georgia");
    EXPECT_EQ(rec.BottomFont, "Arial");
    EXPECT_EQ(rec.BottomFontSize, 12u);
    EXPECT_EQ(rec.TopFontColor, 0xFFFFu);
    EXPECT_EQ(rec.BottomFontColor, 0xFF00u);
    EXPECT_EQ(rec.FillStyle, 2u);
    EXPECT_EQ(rec.Delay, 7u);
}

TEST_F(DesignFiles, SaveAppendsTheExtensionOnlyWhenThePathHasNoDot)
{
    std::filesystem::create_directories(dir / "Designs");
    std::filesystem::create_directories(dir / "My.Designs");
    struct Case {
        std::string path, savedAs, hostFile;
    };
    // The dot test looks at the whole path, so a dot in a folder name, as in My.Designs, also
    // stops ".mrv" being added.
    const Case cases[] = {
        {"C:\\Designs\\spring", "C:\\Designs\\spring.mrv", "Designs/spring.mrv"},
        {"C:\\My.Designs\\spring", "C:\\My.Designs\\spring", "My.Designs/spring"},
        {"C:\\Designs\\summer.dat", "C:\\Designs\\summer.dat", "Designs/summer.dat"},
    };
    for (const Case& c : cases) {
        TScreenDesign design = DesignOf("AB", 1);
        design.Modified = true;
        ASSERT_TRUE(design.SaveDesign(c.path)) << c.path;
        EXPECT_EQ(design.DesignPath, c.savedAs);
        // A successful save sets both the current and the last design path to the name actually
        // written, clears Modified and sets Saved.
        EXPECT_EQ(design.LastDesignPath, c.savedAs);
        EXPECT_FALSE(design.Modified);
        EXPECT_TRUE(design.Saved);
        EXPECT_EQ(dir.read(c.hostFile), RecordsOf("AB")) << c.hostFile;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "My.Designs/spring.mrv"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(DesignFiles, AFailedSaveKeepsTheOldFileWhole)
{
    dir.write("keep.mrv", RecordsOf("OLD"));
    TScreenDesign design = DesignOf("ABCDEFGH", 1);
    design.Modified = true;

    // The file system refuses to grow a file beyond 10000 bytes part-way through the write.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // With SIGXFSZ ignored, going past the limit makes the write fail with an error instead of
    // ending the test process; the limit and the handler are restored right after the save, so the
    // later reads are unaffected.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 10000;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = design.SaveDesign("C:\\keep.mrv");
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(dir.read("keep.mrv"), RecordsOf("OLD"));
    // Only keep.mrv remains in the folder, so the failed save leaves no partial or temporary file
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    EXPECT_TRUE(design.Modified);
    EXPECT_FALSE(design.Saved);
    // The design takes the new path even though the save failed, while Modified stays set and
    // Saved stays clear.
    EXPECT_EQ(design.DesignPath, "C:\\keep.mrv");
    ASSERT_EQ(messages.size(), 1u);
    // rfind from position 0 is a prefix test: the message must start with this sentence and may
    // add more after it.
    EXPECT_EQ(messages[0].text.rfind("There has been an error writing the file (C:\\keep.mrv).", 0), 0u);
    EXPECT_EQ(messages[0].caption, "Error");
}

TEST_F(DesignFiles, SaveThroughALinkWritesTheFileItNamesAndKeepsItsMode)
{
    dir.write("designs/spring.mrv", RecordsOf("OLD"));
    chmod((dir / "designs/spring.mrv").c_str(), 0600);
    std::filesystem::create_symlink("designs/spring.mrv", dir / "link.mrv");
    TScreenDesign design = DesignOf("NEW", 1);
    ASSERT_TRUE(design.SaveDesign("C:\\link.mrv"));
    // Saving through a symbolic link must keep the link itself and replace the contents of the
    // file it points to.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.mrv"));
    EXPECT_TRUE(dir.read("designs/spring.mrv") == RecordsOf("NEW"))
        << "the file the link names is not the new design";
    struct stat info {};
    ASSERT_EQ(stat((dir / "designs/spring.mrv").c_str(), &info), 0);
    // Masking with 07777 drops the file-type bits, leaving the permission bits, which must still
    // be the 0600 set before the save.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST(ScreenDesign, NewDesignIsOneBlankUntitledScreen)
{
    TScreenDesign design = DesignOf("ABC", 3);
    design.DesignPath = "C:\\a.mrv";
    design.Modified = design.Saved = true;
    ASSERT_TRUE(design.NewDesign());
    EXPECT_EQ(Order(design), "_");
    EXPECT_EQ(design.CurrentScreen, 1u);
    // The path is cleared here, unlike DeleteScreen on the only screen, which keeps it.
    EXPECT_EQ(design.DesignPath, "");
    EXPECT_FALSE(design.Modified);
    EXPECT_FALSE(design.Saved);
}

TEST(ScreenDesign, AddScreenInheritsTheCurrentFormattingButNoContent)
{
    TScreenDesign design = DesignOf("AB", 1);
    TScreenRec& current = design.Current();
    current.MainImage = "C:\\pics\\dog.bmp";
    current.MainFileType = 6;
    current.BackFileType = 2;
    current.BackColor = 0x123456;
    current.SoundFile = "C:\\bell.wav";
    current.SoundOn = 1;
    current.SizeBitmap = 1;
    current.TopFontSize = 20;
    current.TopBold = 0;
    current.TopItalic = 1;
    current.TopFontColor = 0x0000FF;
    current.TopTextPos = 0;
    current.BottomFont = "Courier New";
    current.BottomStrikeout = 1;
    current.FillStyle = 0;
    current.Delay = 30;

    // The new screen goes to the end and becomes current: with two screens, both the count and the
    // current screen become 3.
    ASSERT_TRUE(design.AddScreen());
    EXPECT_EQ(design.ScreenCount(), 3u);
    EXPECT_EQ(design.CurrentScreen, 3u);
    EXPECT_FALSE(design.Modified);
    const TScreenRec& added = design.Current();
    // Content such as images, texts and the sound file is dropped and SoundOn is reset, while
    // sizing, fonts, colours, text positions, fill style and delay are copied from the screen that
    // was current.
    EXPECT_TRUE(IsBlankScreen(added));
    EXPECT_EQ(added.SoundOn, 0);
    EXPECT_EQ(added.SizeBitmap, 1);
    EXPECT_EQ(added.TopFont, "Arial");
    EXPECT_EQ(added.TopFontSize, 20u);
    EXPECT_EQ(added.TopBold, 0);
    EXPECT_EQ(added.TopItalic, 1);
    EXPECT_EQ(added.TopFontColor, 0x0000FFu);
    EXPECT_EQ(added.TopTextPos, 0u);
    EXPECT_EQ(added.BottomFont, "Courier New");
    EXPECT_EQ(added.BottomStrikeout, 1);
    EXPECT_EQ(added.FillStyle, 0u);
    EXPECT_EQ(added.Delay, 30u);
    // The current formatting is also kept as the template for later new screens.
    EXPECT_EQ(design.NewScreenTemplate.TopFontSize, 20u);
}

TEST(ScreenDesign, MoveScreenTakesTheCurrentScreenToItsNewPlace)
{
    struct Case {
        size_t current, position;
        std::string order;
        bool moved;
    };
    // The current screen is removed and reinserted at the new 1-based position: from ABCDE, moving
    // 3 to 5 takes out C to give ABDE and puts it last, ABDEC; moving 2 to 4 gives ACDE and then
    // ACDBE. Moving a screen to its own place returns false and leaves Modified clear.
    const Case cases[] = {
        {3, 5, "ABDEC", true},  {3, 1, "CABDE", true}, {2, 4, "ACDBE", true},
        {2, 2, "ABCDE", false}, {5, 1, "EABCD", true},
    };
    for (const Case& c : cases) {
        TScreenDesign design = DesignOf("ABCDE", c.current);
        EXPECT_EQ(design.MoveScreen(c.position), c.moved);
        EXPECT_EQ(Order(design), c.order);
        EXPECT_EQ(design.CurrentScreen, c.position);
        EXPECT_EQ(design.Modified, c.moved);
    }
}

TEST(ScreenDesign, MoveScreenIsRefusedWhileAScreenIsBlank)
{
    std::vector<MessageRequest> messages;
    platform::ScopedMessageHandler recorder([&](const MessageRequest& request) {
        messages.push_back(request);
        return MessageAnswer::Ok;
    });
    TScreenDesign design = DesignOf("AB_D", 1);
    // A blank screen anywhere in the design blocks the move before anything changes, with one
    // exclamation message.
    EXPECT_FALSE(design.MoveScreen(2));
    EXPECT_EQ(Order(design), "AB_D");
    EXPECT_EQ(design.CurrentScreen, 1u);
    EXPECT_FALSE(design.Modified);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "One of your screens are blank. You will need to use or delete it.");
    EXPECT_EQ(messages[0].caption, "Blank Screen");
    EXPECT_EQ(messages[0].icon, platform::MessageIcon::Exclamation);
}

TEST(ScreenDesign, SwitchScreenExchangesWithTheNeighbourUnlessOneIsBlank)
{
    struct Case {
        std::string before;
        size_t current;
        int direction;
        std::string after;
        bool exchanged;
    };
    // The screens trade places while the current index stays put, so the same position now shows
    // the neighbour. The exchange is refused when the current screen or the neighbour is blank, or
    // when there is no neighbour, as at screen 1 moving back.
    const Case cases[] = {
        {"ABC", 2, +1, "ACB", true},  {"ABC", 2, -1, "BAC", true},  {"A_C", 2, +1, "A_C", false},
        {"AB_", 2, +1, "AB_", false}, {"ABC", 1, -1, "ABC", false},
    };
    for (const Case& c : cases) {
        TScreenDesign design = DesignOf(c.before, c.current);
        EXPECT_EQ(design.SwitchScreen(c.direction), c.exchanged) << c.before;
        EXPECT_EQ(Order(design), c.after);
        EXPECT_EQ(design.CurrentScreen, c.current);
        // Modified is set even when the exchange is refused.
        EXPECT_TRUE(design.Modified);
    }
}

TEST(ScreenDesign, DeleteScreenRemovesTheCurrentOrRenewsTheOnlyOne)
{
    TScreenDesign design = DesignOf("ABCDE", 5);
    design.DeleteScreen();
    EXPECT_EQ(Order(design), "ABCD");
    // Deleting the last screen moves the current index back to the new last screen, from 5 to 4.
    EXPECT_EQ(design.CurrentScreen, 4u);
    EXPECT_TRUE(design.Modified);

    design.CurrentScreen = 2;
    design.DeleteScreen();
    EXPECT_EQ(Order(design), "ACD");
    // Deleting from the middle keeps the index, so screen 2 is now what was C.
    EXPECT_EQ(design.CurrentScreen, 2u);

    TScreenDesign only = DesignOf("A", 1);
    only.DesignPath = "C:\\a.mrv";
    only.Modified = only.Saved = true;
    only.DeleteScreen();
    // The only screen is not removed; it is replaced by a blank one, both flags are cleared and
    // the path is kept.
    EXPECT_EQ(Order(only), "_");
    EXPECT_EQ(only.CurrentScreen, 1u);
    EXPECT_FALSE(only.Modified);
    EXPECT_FALSE(only.Saved);
    EXPECT_EQ(only.DesignPath, "C:\\a.mrv");
}

TEST(ScreenDesign, BlankMeansNoContentWhateverTheFormatting)
{
    using Change = void (*)(TScreenRec&);
    // Each of these changes on its own puts content on an otherwise blank screen; BackColor 0
    // counts because it differs from the white of a new screen.
    const Change content[] = {
        [](TScreenRec& r) { r.MainImage = "dogrun"; }, [](TScreenRec& r) { r.MainFileType = 4; },
        [](TScreenRec& r) { r.TopText = "t"; },        [](TScreenRec& r) { r.BackImage = "back1"; },
        [](TScreenRec& r) { r.BackFileType = 2; },     [](TScreenRec& r) { r.BackColor = 0; },
        [](TScreenRec& r) { r.BottomText = "b"; },     [](TScreenRec& r) { r.SoundFile = "C:\\s.wav"; },
    };
    for (Change change : content) {
        TScreenRec rec = NewScreenRec(DefaultScreenTemplate());
        change(rec);
        EXPECT_FALSE(IsBlankScreen(rec));
    }
    // Fonts, colours, fill style, delay, SoundOn and the list index are formatting, so changing
    // them leaves the screen blank.
    TScreenRec formatted = NewScreenRec(DefaultScreenTemplate());
    formatted.TopFont = "Georgia";
    formatted.BottomFontColor = 0;
    formatted.FillStyle = 0;
    formatted.Delay = 0;
    formatted.SoundOn = 1;
    formatted.MainListIndex = 5;
    EXPECT_TRUE(IsBlankScreen(formatted));
    EXPECT_TRUE(DesignOf("AB_", 1).AnyBlankScreen());
    EXPECT_FALSE(DesignOf("AB", 1).AnyBlankScreen());
}

TEST(ApplyScreen, CopiesTheScreenIntoTheSettings)
{
    TScreenRec rec = Screen("top");
    rec.MainImage = "C:\\pics\\dog.gif";
    rec.MainFileType = 6;
    rec.MainListIndex = 1;
    rec.SizeBitmap = 1;
    rec.TopItalic = 1;
    rec.BackImage = "back9";
    rec.BackFileType = 4;
    rec.BackListIndex = 11;
    rec.BackColor = 0x00102030;
    rec.BottomText = "bottom";
    rec.BottomFont = "Courier New";
    rec.BottomFontSize = 12;
    rec.BottomUnderline = 1;
    rec.BottomTextPos = 2;
    rec.FillStyle = 1;
    rec.Delay = 15;
    rec.SoundOn = 1;

    settings::TScrnSavSettings s;
    s.SoundOnOff = 1;
    s.ImageListNo = 77;
    ApplyScreen(s, rec);
    EXPECT_EQ(s.MainImageName, "C:\\pics\\dog.gif");
    EXPECT_EQ(s.FileType, 6);
    EXPECT_EQ(s.SizeBitmap, 1);
    EXPECT_EQ(s.TopMessage, "top");
    EXPECT_EQ(s.TopFont, "Arial");
    EXPECT_EQ(s.TopFontSize, 42);
    EXPECT_EQ(s.TopFontBold, 1);
    EXPECT_EQ(s.TopFontItalic, 1);
    // Colours are stored in the settings as decimal strings: 0xFFFF gives "65535" and 0xFF00 gives
    // "65280". The top font, size and bold come from the default template, since only the top text
    // was set.
    EXPECT_EQ(s.TopFontColor, "65535");
    EXPECT_EQ(s.TopTextPos, 1);
    EXPECT_EQ(s.BackgroundName, "back9");
    EXPECT_EQ(s.BackgroundFileType, 4);
    EXPECT_EQ(s.BackgroundColor, std::to_string(0x00102030));
    EXPECT_EQ(s.BottomMessage, "bottom");
    EXPECT_EQ(s.BottomFont, "Courier New");
    EXPECT_EQ(s.BottomFontSize, 12);
    EXPECT_EQ(s.BottomFontUnderline, 1);
    EXPECT_EQ(s.BottomFontColor, "65280");
    EXPECT_EQ(s.BottomTextPos, 2);
    EXPECT_EQ(s.TransFillColors, 1);
    EXPECT_EQ(s.TransDelay, 15u);
    EXPECT_EQ(s.SoundOnOff, 0);
    // ImageListNo is left as it was before the call.
    EXPECT_EQ(s.ImageListNo, 77);
    EXPECT_EQ(s.BackgroundImageListNo, 0);
}

TEST(ApplyScreen, StoredValuesOfTwoToThe31OrMoreStayLarge)
{
    TScreenRec rec = Screen("x");
    rec.MainFileType = 0x80000000u;
    rec.TopFontSize = 0xFFFFFFFFu;
    rec.TopTextPos = 0x80000001u;
    rec.BackFileType = 0xFFFFFFFFu;
    rec.BottomFontSize = 0x7FFFFFFFu;
    rec.BottomTextPos = 0x90000000u;
    rec.FillStyle = 0x80000000u;
    rec.Delay = 0xFFFFFFFFu;
    rec.TopFontColor = 0xFFFFFFFFu;

    settings::TScrnSavSettings s;
    ApplyScreen(s, rec);
    // Unsigned values of 2^31 or more become INT32_MAX rather than wrapping to negative ints;
    // 0x7FFFFFFF is already INT32_MAX.
    EXPECT_EQ(s.FileType, INT32_MAX);
    EXPECT_EQ(s.TopFontSize, INT32_MAX);
    EXPECT_EQ(s.TopTextPos, INT32_MAX);
    EXPECT_EQ(s.BackgroundFileType, INT32_MAX);
    EXPECT_EQ(s.BottomFontSize, INT32_MAX);
    EXPECT_EQ(s.BottomTextPos, INT32_MAX);
    EXPECT_EQ(s.TransFillColors, INT32_MAX);
    // The delay field and the colour string stay unsigned, so they keep the full 32-bit value.
    EXPECT_EQ(s.TransDelay, 0xFFFFFFFFu);
    EXPECT_EQ(s.TopFontColor, "4294967295");
}

TEST(ShuffleScreens, KeepsEveryScreenAndReachesEveryOrder)
{
    std::vector<TScreenRec> one{Screen("A")};
    ShuffleScreens(one);
    EXPECT_EQ(one[0].TopText, "A");

    std::set<std::string> orders;
    for (uint64_t seed = 0; seed < 200; ++seed) {
        // Each seed gives a repeatable shuffle; over 200 seeds every result must be a permutation
        // of ABC, and all 3! = 6 orders must appear.
        platform::RandSeed(seed);
        std::vector<TScreenRec> screens{Screen("A"), Screen("B"), Screen("C")};
        ShuffleScreens(screens);
        std::string order;
        for (const TScreenRec& rec : screens)
            order += rec.TopText;
        std::string sorted = order;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, "ABC");
        orders.insert(order);
    }
    EXPECT_EQ(orders.size(), 6u);
}

} // namespace
