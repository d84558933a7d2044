/*
 * Tests the preferences dialog for transitions, delay, speed, fill style, random text order and
 * sound folder, through modal showings on a scratch drive C: whose sounds folder exists. Each test
 * hands the exchange from Handed(), clicks or types, then compares the exchange with Handed() or
 * an adjusted copy using the local operator==. Which controls are usable is read through
 * Enabled(). The colour depth the dialog sees comes from MIROVANE_DISPLAY_BPP, set while the
 * dialog lives.
 */
#include "ui/FrmTransitions.h"
#include "tests/common/TempDir.h"
#include "tests/ui/SelectorTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using ui::TransitionsExchange;

// Every value different from its default, so that a value lost or mixed up shows.
TransitionsExchange Handed()
{
    TransitionsExchange exchange;
    exchange.TransitionsOn = true;
    exchange.SizeBitmaps = true;
    exchange.Delay = 12;
    exchange.TopTextRandom = true;
    exchange.BottomTextRandom = true;
    exchange.RandomBackgrounds = true;
    exchange.SoundUninterrupted = true;
    exchange.FillStyle = 1;
    exchange.SoundOn = true;
    exchange.SoundRandomOrder = true;
    exchange.Speed = 3;
    // This folder exists because the fixture creates it, so the sound switch is usable with these
    // values.
    exchange.SoundDirectory = R"(C:\sounds)";
    return exchange;
}

// Compares the eleven fields the tests check; SoundDirectory, DesignerOn and the two texts are
// left out, so differences in them do not count here.
bool operator==(const TransitionsExchange& a, const TransitionsExchange& b)
{
    return std::tie(a.TransitionsOn, a.SizeBitmaps, a.Delay, a.TopTextRandom, a.BottomTextRandom,
                    a.RandomBackgrounds, a.SoundUninterrupted, a.FillStyle, a.SoundOn, a.SoundRandomOrder,
                    a.Speed) == std::tie(b.TransitionsOn, b.SizeBitmaps, b.Delay, b.TopTextRandom,
                                         b.BottomTextRandom, b.RandomBackgrounds, b.SoundUninterrupted,
                                         b.FillStyle, b.SoundOn, b.SoundRandomOrder, b.Speed);
}

// Control defaults to QWidget, which is enough when only enabled state, visibility or tool tip is
// read.
template <class Control = QWidget> Control* Find(QWidget& dialog, const char* name)
{
    return dialog.findChild<Control*>(name);
}

void Click(QWidget& dialog, const char* name)
{
    QTest::mouseClick(Find<QAbstractButton>(dialog, name), Qt::LeftButton);
}

// The names of the controls that can be used, in the order of the window.
std::string Enabled(QWidget& dialog)
{
    std::string names;
    for (const char* name : {"chkTransitions", "lblDelay1", "lblDelay2", "edtDelay", "chkSizeBitmaps",
                             "chkRandomBacks", "chkSoundDir", "chkSoundPlayOrder", "chkDontLetInter",
                             "chkTopText", "chkBottomText", "lblTransSpeed", "scrTransSpeed", "GroupBox1",
                             "rdoBlackFill", "rdoRandomFill", "rdoPaintNextScreen"}) {
        // Joins names with single spaces in the listed order, so a test can compare the whole
        // usable set with one string.
        if (Find(dialog, name)->isEnabled())
            names += std::string(names.empty() ? "" : " ") + name;
    }
    return names;
}

// A drive C: with the sound folder of Handed() on a display of many colours.
class FrmTransitionsTest : public ::testing::Test {
protected:
    void SetUp() override { drives.Folder("sounds"); }

    uitest::Drives drives;
    // Declared before dialog, so the variable is already set when the dialog is built and outlives
    // it.
    test::ScopedEnv depth{"MIROVANE_DISPLAY_BPP", "24"};
    ui::TfrmTransitions dialog;
};

// Handed values appear in the controls: Delay 12 as text, Speed 3 as Slow, FillStyle 1 as
// rdoRandomFill. Four boxes are clicked off, rdoPaintNextScreen is picked and the speed bar is
// sent to its end, which reads Very Slow and comes back as Speed 5. The sound switch is turned
// off, which disables the play-order box. OK must write all of that with no message.
TEST_F(FrmTransitionsTest, ShowsTheHandedValuesAndOkWritesWhatTheUserChanged)
{
    TransitionsExchange exchange = Handed();
    uitest::RunModal(dialog, exchange, [&] {
        EXPECT_EQ(dialog.windowTitle(), "Screen Saver Preferences");
        EXPECT_EQ(uitest::ClippedControls(dialog), "");
        EXPECT_EQ(Find<QLineEdit>(dialog, "edtDelay")->text(), "12");
        EXPECT_EQ(Find<QLabel>(dialog, "lblTransSpeed")->text(), "Speed: Slow");
        EXPECT_TRUE(Find<QRadioButton>(dialog, "rdoRandomFill")->isChecked());
        EXPECT_EQ(Find<QAbstractButton>(dialog, "chkSoundDir")->text(), "Sound Directory On:");
        EXPECT_EQ(Find(dialog, "edtDelay")->toolTip(), "Number of seconds from one transition to another");

        for (const char* box : {"chkSizeBitmaps", "chkRandomBacks", "chkDontLetInter", "chkSoundPlayOrder"})
            Click(dialog, box);
        Click(dialog, "rdoPaintNextScreen");
        uitest::PressKey(*Find(dialog, "scrTransSpeed"), Qt::Key_End);
        EXPECT_EQ(Find<QLabel>(dialog, "lblTransSpeed")->text(), "Speed: Very Slow");
        Click(dialog, "chkSoundDir");
        EXPECT_EQ(Find<QAbstractButton>(dialog, "chkSoundDir")->text(), "Sound Directory Off:");
        EXPECT_FALSE(Find(dialog, "chkSoundPlayOrder")->isEnabled());
        Click(dialog, "btnOK");
    });
    TransitionsExchange expected = Handed();
    expected.SizeBitmaps = expected.RandomBackgrounds = expected.SoundUninterrupted = false;
    expected.SoundRandomOrder = expected.SoundOn = false;
    expected.FillStyle = 2;
    expected.Speed = 5;
    EXPECT_TRUE(exchange == expected);
    EXPECT_TRUE(drives.messages.requests().empty());
}

// Flipping boxes and a fill radio and emptying the delay, then pressing Cancel, must leave every
// compared field as handed.
TEST_F(FrmTransitionsTest, CancelWritesNothing)
{
    TransitionsExchange exchange = Handed();
    uitest::RunModal(dialog, exchange, [&] {
        for (const char* box : {"chkTransitions", "chkSizeBitmaps", "chkSoundDir", "rdoBlackFill"})
            Click(dialog, box);
        Find<QLineEdit>(dialog, "edtDelay")->clear();
        Click(dialog, "btnCancel");
    });
    EXPECT_TRUE(exchange == Handed());
}

// At 24 bits, toggling transitions on adds rdoPaintNextScreen to everything; at 8 bits that radio
// is never usable. With transitions off at opening the delay stays usable, yet after toggling on
// and off it is not. In designer mode only chkTransitions, chkDontLetInter and the speed pair are
// ever usable. Two toggles restore the caption handed in.
TEST_F(FrmTransitionsTest, WhatCanBeUsedFollowsTransitionsColoursAndTheDesigner)
{
    constexpr const char* everything =
        "chkTransitions lblDelay1 lblDelay2 edtDelay chkSizeBitmaps chkRandomBacks chkSoundDir "
        "chkSoundPlayOrder chkDontLetInter lblTransSpeed scrTransSpeed GroupBox1 rdoBlackFill rdoRandomFill";
    const struct {
        const char* name;
        bool transitionsOn;
        const char* bitsPerPixel;
        bool designer;
        std::string opened;       // the usable controls when the dialog opens
        std::string afterToggle;  // after one click on "Transitions"
        std::string afterToggle2; // after a second one
    } cases[] = {
        {"transitions off: the delay stays usable", false, "24", false,
         "chkTransitions lblDelay1 lblDelay2 edtDelay chkSizeBitmaps chkRandomBacks chkSoundDir "
         "chkSoundPlayOrder chkDontLetInter",
         std::string(everything) + " rdoPaintNextScreen",
         "chkTransitions chkSizeBitmaps chkRandomBacks chkSoundDir chkSoundPlayOrder chkDontLetInter"},
        {"256 colours: no painting over the last screen", true, "8", false, everything,
         "chkTransitions chkSizeBitmaps chkRandomBacks chkSoundDir chkSoundPlayOrder chkDontLetInter",
         everything},
        {"designer: only transitions, speed and interruption", true, "24", true,
         "chkTransitions chkDontLetInter lblTransSpeed scrTransSpeed", "chkTransitions chkDontLetInter",
         "chkTransitions chkDontLetInter lblTransSpeed scrTransSpeed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets its colour depth before building its own dialog, since the fixture's
        // dialog was built at 24 bits.
        test::ScopedEnv depth("MIROVANE_DISPLAY_BPP", c.bitsPerPixel);
        ui::TfrmTransitions fresh;
        TransitionsExchange exchange = Handed();
        exchange.TransitionsOn = c.transitionsOn;
        exchange.DesignerOn = c.designer;
        uitest::RunModal(fresh, exchange, [&] {
            EXPECT_EQ(Enabled(fresh), c.opened);
            Click(fresh, "chkTransitions");
            EXPECT_EQ(Enabled(fresh), c.afterToggle);
            Click(fresh, "chkTransitions");
            EXPECT_EQ(Enabled(fresh), c.afterToggle2);
            EXPECT_EQ(Find<QAbstractButton>(fresh, "chkTransitions")->text(),
                      c.transitionsOn ? "Transitions On:" : "Transitions Off:");
        });
    }
}

// The handed 12 is removed with End and two Backspaces before each case types. Letters and signs
// are dropped, so 4x5 gives 45 and -7 gives 7. At most three digits are taken, so 9999 gives 999.
// 123 with two Backspaces then 8 gives 18, and an empty box gives 0.
TEST_F(FrmTransitionsTest, TheDelayTakesDigitsOnlyAndAnEmptyOneIsZero)
{
    const struct {
        const char* typed; // after the handed "12" is removed; '<' stands for Backspace
        uint32_t delay;
    } cases[] = {{"", 0}, {"4x5", 45}, {"-7 ", 7}, {"9999", 999}, {"123<<8", 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ui::TfrmTransitions fresh;
        TransitionsExchange exchange = Handed();
        uitest::RunModal(fresh, exchange, [&] {
            auto* delay = Find<QLineEdit>(fresh, "edtDelay");
            uitest::PressKey(*delay, Qt::Key_End);
            uitest::PressKey(*delay, Qt::Key_Backspace, 2);
            for (const char* key = c.typed; *key; ++key) {
                if (*key == '<')
                    uitest::PressKey(*delay, Qt::Key_Backspace);
                else
                    QTest::keyClick(delay, *key);
            }
            Click(fresh, "btnOK");
        });
        EXPECT_EQ(exchange.Delay, c.delay);
    }
    EXPECT_TRUE(drives.messages.requests().empty());
}

// 86400 has more digits than typing allows, yet OK on an untouched box hands it back as given.
TEST_F(FrmTransitionsTest, ALongerDelayFromTheSettingsFileSurvivesOk)
{
    TransitionsExchange exchange = Handed();
    exchange.Delay = 86400;
    uitest::RunModal(dialog, exchange, [&] { Click(dialog, "btnOK"); });
    EXPECT_EQ(exchange.Delay, 86400u);
}

// Pasting gets past the per-key filter: 4a reaches OK, which shows a message quoting it and keeps
// the dialog open. Even the box clicked before is not written.
TEST_F(FrmTransitionsTest, APastedDelayThatIsNoNumberKeepsTheDialogOpenAndWritesNothing)
{
    TransitionsExchange exchange = Handed();
    uitest::RunModal(dialog, exchange, [&] {
        Click(dialog, "chkSizeBitmaps");
        auto* delay = Find<QLineEdit>(dialog, "edtDelay");
        delay->clear();
        QApplication::clipboard()->setText("4a");
        delay->paste();
        Click(dialog, "btnOK");
        EXPECT_TRUE(dialog.isVisible());
    });
    ASSERT_EQ(drives.messages.requests().size(), 1u);
    EXPECT_EQ(drives.messages.requests()[0].text, "'4a' is not a valid integer value.");
    EXPECT_TRUE(exchange == Handed());
}

// C:\sounds exists and C:\gone does not. The switch is usable only for the existing folder, play
// order only when the switch is also on, and the caption follows SoundOn either way. The blind
// click flips SoundOn only where the switch was usable.
TEST_F(FrmTransitionsTest, TheSoundSwitchNeedsAnExistingDirectory)
{
    const struct {
        bool soundOn;
        const char* directory;
        const char* caption;
        bool switchUsable;
        bool orderUsable;
    } cases[] = {
        {true, R"(C:\sounds)", "Sound Directory On:", true, true},
        {false, R"(C:\sounds)", "Sound Directory Off:", true, false},
        {true, R"(C:\gone)", "Sound Directory On:", false, false},
        {false, R"(C:\gone)", "Sound Directory Off:", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.directory) + (c.soundOn ? " on" : " off"));
        ui::TfrmTransitions fresh;
        TransitionsExchange exchange = Handed();
        exchange.SoundOn = c.soundOn;
        exchange.SoundDirectory = c.directory;
        uitest::RunModal(fresh, exchange, [&] {
            EXPECT_EQ(Find<QAbstractButton>(fresh, "chkSoundDir")->text(), c.caption);
            EXPECT_EQ(Find(fresh, "chkSoundDir")->isEnabled(), c.switchUsable);
            EXPECT_EQ(Find(fresh, "chkSoundPlayOrder")->isEnabled(), c.orderUsable);
            Click(fresh, "chkSoundDir"); // a click on a disabled box does nothing
            Click(fresh, "btnOK");
        });
        EXPECT_EQ(exchange.SoundOn, c.switchUsable ? !c.soundOn : c.soundOn);
    }
}

// A random-order box is usable only when its text is the path of an existing file. A missing path,
// a bare file name, a folder and plain text such as Hello all leave it disabled.
TEST_F(FrmTransitionsTest, RandomLineOrderOnlyForAMessageThatNamesAnExistingFile)
{
    // drives.Write returns the path of the file it wrote, used as is for the usable case.
    const std::string file = drives.Write("lines.txt", "one\ntwo\n");
    const struct {
        std::string top, bottom;
        bool topUsable, bottomUsable;
    } cases[] = {
        {file, "Hello", true, false},
        {R"(C:\missing.txt)", file, false, true},
        {"lines.txt", R"(C:\sounds)", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top + " / " + c.bottom);
        ui::TfrmTransitions fresh;
        TransitionsExchange exchange = Handed();
        exchange.TopText = c.top;
        exchange.BottomText = c.bottom;
        uitest::RunModal(fresh, exchange, [&] {
            EXPECT_EQ(Find(fresh, "chkTopText")->isEnabled(), c.topUsable);
            EXPECT_EQ(Find(fresh, "chkBottomText")->isEnabled(), c.bottomUsable);
        });
    }
}

} // namespace
