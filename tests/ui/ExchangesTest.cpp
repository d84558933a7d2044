/*
 * Tests the functions that move values between the stored screensaver settings and each dialog's
 * exchange record. Fill builds the record from the settings, together with the two edit texts for
 * transitions, and CopyBack writes the dialog's results back. Every test starts from
 * DistinctSettings and compares whole settings objects, so a field copied to the wrong place, or
 * copied when it should not be, fails. The cases cover what Cancel leaves alone, which fields are
 * never copied back, password hashing, and the rule that designer mode holds only for an existing
 * design file.
 */
#include "ui/Exchanges.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

namespace {

using settings::TScrnSavSettings;

// Every value the exchanges touch differs from its neighbours, so a swapped field shows.
TScrnSavSettings DistinctSettings()
{
    TScrnSavSettings s;
    s.MainImageName = R"(C:\pics\dog.bmp)";
    s.FileType = 6;
    s.MainSingleFileOrDirectory = 1;
    s.MainDirRandomOrSort = 0;
    s.BackgroundName = R"(C:\tiles)";
    s.BackgroundFileType = 5;
    s.BKSingleFileOrDirectory = 3;
    s.BKDirRandomOrSort = 1;
    s.TopMessage = "stored top";
    s.BottomMessage = "stored bottom";
    s.TransOnOff = 1;
    s.SizeBitmap = 0;
    s.TransDelay = 17;
    s.TopTextRandom = 1;
    s.BottomTextRandom = 0;
    s.RandomiseBackgrounds = 1;
    s.SoundInterrupt = 0;
    s.TransFillColors = 2;
    s.SoundOnOff = 0;
    s.SoundDirectory = R"(C:\sounds)";
    s.SoundRandomOrder = 1;
    s.TransSpeed = 4;
    s.ScreenDesignerOnOff = 0;
    s.ScreenDesignerFilePath = R"(C:\designs\old.mrv)";
    s.ScreenDesignRandom = 1;
    s.SoundSDOnOff = 1;
    // Sixteen equal entries, so the single entry changed in the designer test stands out.
    s.CustomColors = std::vector<std::string>(16, "ColorA=FFFFFF");
    return s;
}

TEST(TransitionsExchange, FillsFromTheSettingsAndTheEditTexts)
{
    const TScrnSavSettings s = DistinctSettings();
    // The edit texts pass through as given, spaces included, and the second lands in BottomText
    // even though it looks like a path.
    const ui::TransitionsExchange e = ui::FillTransitionsExchange(s, "  typed top ", R"(C:\lines.txt)");
    EXPECT_TRUE(e.TransitionsOn);
    EXPECT_FALSE(e.SizeBitmaps);
    EXPECT_EQ(e.Delay, 17u);
    EXPECT_TRUE(e.TopTextRandom);
    EXPECT_FALSE(e.BottomTextRandom);
    EXPECT_TRUE(e.RandomBackgrounds);
    EXPECT_FALSE(e.SoundUninterrupted);
    EXPECT_EQ(e.FillStyle, 2);
    EXPECT_FALSE(e.SoundOn);
    EXPECT_TRUE(e.SoundRandomOrder);
    EXPECT_EQ(e.Speed, 4);
    EXPECT_EQ(e.SoundDirectory, R"(C:\sounds)");
    EXPECT_EQ(e.TopText, "  typed top ");
    EXPECT_EQ(e.BottomText, R"(C:\lines.txt)");
    // DesignerOn is false because ScreenDesignerOnOff is 0 in DistinctSettings.
    EXPECT_FALSE(e.DesignerOn);
}

TEST(TransitionsExchange, CopiesBackTheDialogsValuesButNeverTheTextsOrTheDesignerSwitch)
{
    TScrnSavSettings s = DistinctSettings();
    // A round trip with no changes must give back equal settings, even though edit texts different
    // from the stored messages were passed in.
    ui::CopyBackTransitionsExchange(ui::FillTransitionsExchange(s, "a", "b"), s);
    EXPECT_EQ(s, DistinctSettings()) << "Cancel hands back what was handed in";

    ui::TransitionsExchange e = ui::FillTransitionsExchange(s, "typed top", "typed bottom");
    e.TransitionsOn = false;
    e.SizeBitmaps = true;
    e.Delay = 999;
    e.TopTextRandom = false;
    e.BottomTextRandom = true;
    e.RandomBackgrounds = false;
    e.SoundUninterrupted = true;
    e.FillStyle = 1;
    e.SoundOn = true;
    e.SoundRandomOrder = false;
    e.Speed = 0;
    // DesignerOn is set here, yet expected keeps ScreenDesignerOnOff at 0, and TopMessage and
    // BottomMessage stay the stored ones rather than the typed texts.
    e.DesignerOn = true;
    ui::CopyBackTransitionsExchange(e, s);

    TScrnSavSettings expected = DistinctSettings();
    expected.TransOnOff = 0;
    expected.SizeBitmap = 1;
    expected.TransDelay = 999;
    expected.TopTextRandom = 0;
    expected.BottomTextRandom = 1;
    expected.RandomiseBackgrounds = 0;
    expected.SoundInterrupt = 1;
    expected.TransFillColors = 1;
    expected.SoundOnOff = 1;
    expected.SoundRandomOrder = 0;
    expected.TransSpeed = 0;
    EXPECT_EQ(s, expected);
}

TEST(ImageSelectorExchange, EachSlotFillsFromAndCopiesBackToItsOwnSettings)
{
    struct Case {
        ui::ImageSlot slot;
        std::string path, otherPath;
        int kind, sourceMode, order;
        bool mainImageTarget, tilingPreview;
    };
    // Main and Background read different fields, and each case's otherPath is the other slot's
    // path, so mixing up the slots fails.
    const Case cases[] = {
        {ui::ImageSlot::Main, R"(C:\pics\dog.bmp)", R"(C:\tiles)", 6, 1, 0, true, false},
        {ui::ImageSlot::Background, R"(C:\tiles)", R"(C:\pics\dog.bmp)", 5, 3, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TScrnSavSettings s = DistinctSettings();
        ui::ImageSelectorExchange e = ui::FillImageSelectorExchange(s, c.slot);
        EXPECT_EQ(e.Path, c.path);
        EXPECT_EQ(e.OtherPath, c.otherPath);
        EXPECT_EQ(e.Kind, c.kind);
        EXPECT_EQ(e.SourceMode, c.sourceMode);
        EXPECT_EQ(e.Order, c.order);
        EXPECT_EQ(e.MainImageTarget, c.mainImageTarget);
        EXPECT_EQ(e.TilingPreview, c.tilingPreview);
        EXPECT_FALSE(e.SingleOnly);
        EXPECT_FALSE(e.Cancelled);

        e.Cancelled = true;
        ui::CopyBackImageSelectorExchange(e, c.slot, s);
        EXPECT_EQ(s, DistinctSettings()) << "Cancel hands back what was handed in";

        // OtherPath gets a new value, yet expected leaves the other slot's path alone: only the
        // slot's own four fields are written. In the Background case only the path differs from
        // what is stored.
        e = {R"(D:\new)", R"(D:\never copied)", 5, 3, 1, c.mainImageTarget, c.tilingPreview, false, false};
        ui::CopyBackImageSelectorExchange(e, c.slot, s);
        TScrnSavSettings expected = DistinctSettings();
        if (c.slot == ui::ImageSlot::Main) {
            expected.MainImageName = R"(D:\new)";
            expected.FileType = 5;
            expected.MainSingleFileOrDirectory = 3;
            expected.MainDirRandomOrSort = 1;
        } else {
            expected.BackgroundName = R"(D:\new)";
            expected.BackgroundFileType = 5;
            expected.BKSingleFileOrDirectory = 3;
            expected.BKDirRandomOrSort = 1;
        }
        EXPECT_EQ(s, expected);
    }
}

TEST(SoundSelectorExchange, SoundsAreSwitchedOnAfterEitherButton)
{
    TScrnSavSettings s = DistinctSettings();
    ui::SoundSelectorExchange e = ui::FillSoundSelectorExchange(s);
    EXPECT_EQ(e.SoundDirectory, R"(C:\sounds)");
    EXPECT_TRUE(e.SoundOn) << "the selector opens at the stored directory";
    EXPECT_FALSE(e.Cancelled);

    e.Cancelled = true;
    ui::CopyBackSoundSelectorExchange(e, s);
    // Even a cancelled selector switches sounds on: SoundOnOff goes from 0 to 1, while the
    // directory stays as it was.
    EXPECT_EQ(s.SoundOnOff, 1);
    EXPECT_EQ(s.SoundDirectory, R"(C:\sounds)");

    // The file path in the record leaves no trace in the settings; only the directory and
    // SoundOnOff change, as the whole-object comparison shows.
    e = {R"(D:\music)", true, R"(D:\music\a.mp3)", false};
    ui::CopyBackSoundSelectorExchange(e, s);
    TScrnSavSettings expected = DistinctSettings();
    expected.SoundDirectory = R"(D:\music)";
    expected.SoundOnOff = 1;
    EXPECT_EQ(s, expected);
}

TEST(PasswordExchange, SetUpStoresOnlyAHashAndNothingReturnedMeansNoPassword)
{
    TScrnSavSettings s = DistinctSettings();
    ui::PasswordExchange e = ui::FillPasswordSetup();
    EXPECT_TRUE(e.SetupMode);
    EXPECT_EQ(e.StoredPassword, "");
    // A setup record that comes back with no password counts as cancelled: the call returns false
    // and the stored password becomes NoPassword.
    EXPECT_FALSE(ui::CopyBackPasswordSetup(e, s)) << "Cancel clears the tick";
    EXPECT_EQ(s.Password, settings::NoPassword);

    ui::AcceptNewPassword(e, "Secret");
    // The stored value never contains the plain text, and checking it is case-sensitive.
    EXPECT_EQ(e.StoredPassword.find("Secret"), std::string::npos) << e.StoredPassword;
    EXPECT_TRUE(ui::CopyBackPasswordSetup(e, s));
    EXPECT_EQ(s.Password, e.StoredPassword);
    EXPECT_TRUE(s.VerifyPassword("Secret"));
    EXPECT_FALSE(s.VerifyPassword("secret"));

    // "NONE" comes back as a password, so the tick stays, yet nothing is stored.
    e = ui::FillPasswordSetup();
    ui::AcceptNewPassword(e, settings::NoPassword);
    EXPECT_TRUE(ui::CopyBackPasswordSetup(e, s));
    EXPECT_FALSE(s.HasPassword());
}

TEST(PasswordExchange, VerifyChecksTheTypedTextAgainstTheStoredHash)
{
    TScrnSavSettings s;
    s.SetPassword("Pa55 word");
    const ui::PasswordExchange e = ui::FillPasswordVerify(s);
    EXPECT_FALSE(e.SetupMode);
    EXPECT_EQ(e.StoredPassword, s.Password);
    EXPECT_TRUE(ui::IsStoredPassword(e, "Pa55 word"));
    // A different case, a trailing space, the empty text and NONE itself all fail, so no text
    // stands in for the password once one is set.
    for (const char* wrong : {"pa55 word", "Pa55 word ", "", "NONE"})
        EXPECT_FALSE(ui::IsStoredPassword(e, wrong)) << wrong;
}

TEST(DesignerExchange, HandsOverWithTheDesignerSwitchedOnWhileItIsOpen)
{
    TScrnSavSettings s = DistinctSettings();
    const ui::DesignerExchange e = ui::FillDesignerExchange(s);
    EXPECT_FALSE(e.DesignerActive);
    EXPECT_EQ(e.LastDesignPath, R"(C:\designs\old.mrv)");
    EXPECT_EQ(e.DesignRandom, 1);
    EXPECT_TRUE(e.DesignSounds);
    EXPECT_EQ(e.CustomColors, DistinctSettings().CustomColors);
    // Filling changes the settings: ScreenDesignerOnOff becomes 1, while the record starts with
    // DesignerActive false.
    EXPECT_EQ(s.ScreenDesignerOnOff, 1);
}

TEST(DesignerExchange, DesignerModeHoldsOnlyForAnExistingDesignFile)
{
    test::TempDir dir;
    dir.write("show.mrv", "");
    std::filesystem::create_directory(dir / "folder.mrv");
    // Maps drive D to the temp directory, so D: paths reach its show.mrv file and its folder.mrv
    // directory.
    test::ScopedEnv drives("MIROVANE_DRIVES", "D=" + dir.path().string());

    struct Case {
        bool active;
        std::string path;
        bool holds;
        std::string pathAfter;
    };
    // Designer mode holds only when the designer is active and the path names an existing regular
    // file. A failed active case clears the path, while an inactive record keeps even a missing
    // path.
    const Case cases[] = {
        {true, R"(D:\show.mrv)", true, R"(D:\show.mrv)"},
        {true, R"(D:\gone.mrv)", false, ""},
        {true, R"(D:\folder.mrv)", false, ""},
        {true, "", false, ""},
        {false, R"(D:\show.mrv)", false, R"(D:\show.mrv)"},
        {false, R"(D:\gone.mrv)", false, R"(D:\gone.mrv)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + (c.active ? " active" : " off"));
        TScrnSavSettings s = DistinctSettings();
        ui::DesignerExchange e = ui::FillDesignerExchange(s);
        e.DesignerActive = c.active;
        e.LastDesignPath = c.path;
        e.DesignRandom = 0;
        e.DesignSounds = false;
        e.CustomColors[3] = "ColorD=00FF00";
        // Whatever the outcome, the random setting, the sounds switch and the colours are copied
        // back.
        EXPECT_EQ(ui::CopyBackDesignerExchange(e, s), c.holds);
        EXPECT_EQ(s.ScreenDesignerOnOff, c.holds ? 1 : 0);
        EXPECT_EQ(s.ScreenDesignerFilePath, c.pathAfter);
        EXPECT_EQ(s.ScreenDesignRandom, 0);
        EXPECT_EQ(s.SoundSDOnOff, 0);
        EXPECT_EQ(s.CustomColors[3], "ColorD=00FF00");
    }
}

} // namespace
