/*
 * Drives the screen designer window through its real widgets, keys and menus, then checks the
 * design it holds, the messages and file dialogs it raised, and the files it wrote. Each test
 * builds a fixture with its own Windows folder, drives, dialog recorder and window. Run shows the
 * window modally and runs the test's steps from a zero-delay timer inside that modal loop. Designs
 * are fed in as raw screen records and read back field by field. One test also runs the built
 * saver to compare its rendering with the designer's preview.
 */
#include "designer/FrmDesigner.h"

#include "designer/document/ScreenRec.h"
#include "platform/CommonDialogs.h"
#include "settings/HintKeys.h"
#include "tests/app/RunProgram.h"
#include "tests/ui/SelectorTestSupport.h"
#include "ui/ConfigurationObjects.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using designer::RecField;
using platform::MessageAnswer;

// The fixture keeps one designer window per test; Run may show it several times in a test, as the
// closing test does.
class FrmDesignerTest : public testing::Test {
protected:
    FrmDesignerTest()
    {
        // The constructor body runs after all members, including the window, are built. The four
        // hints are therefore disabled before Run first shows the window.
        for (const char* hint : {settings::HintScreenDesignerMessage, settings::HintScreenDesignerRun,
                                 settings::HintDownloadSound, settings::Hint256ColorCheck})
            settings::DisableHint(hint);
    }

    // Shows the designer modally and runs `drive` inside it; a window that `drive` leaves open is
    // closed without saving.
    ui::DesignerExchange Run(ui::DesignerExchange exchange, const std::function<void()>& drive)
    {
        // Queued before ShowModal and fired from inside its event loop, so drive acts on the
        // visible window. The lambda captures by reference, which holds because ShowModal does not
        // return before it runs.
        QTimer::singleShot(0, &window, [&] {
            // Shortcuts reach the active window only.
            QApplication::setActiveWindow(&window);
            drive();
            // If drive left the window open, the save question is answered No and reject ends the
            // modal loop. Without this, ShowModal would never return.
            if (window.isVisible()) {
                drives.messages.answerWith(MessageAnswer::No);
                window.reject();
            }
        });
        // The tests read the window's results from exchange after Run returns, e.g.
        // DesignerActive, LastDesignPath and CustomColors.
        window.ShowModal(exchange);
        return exchange;
    }

    // Looks a child up by object name; a missing name gives nullptr, which the callers other than
    // Click dereference directly.
    template <class T> T* Control(const char* name) { return window.findChild<T*>(name); }
    QLineEdit* Edit(const char* name) { return Control<QLineEdit>(name); }
    QAction* Item(const char* name) { return Control<QAction>(name); }
    QString Status(int panel)
    {
        // Any panel number other than 0 reads the second panel.
        return Control<QLabel>(panel == 0 ? "StatusBar1Panel0" : "StatusBar1Panel1")->text();
    }
    void Click(const char* name)
    {
        auto* button = Control<QAbstractButton>(name);
        // ASSERT_TRUE in a void helper returns only from Click. The test goes on, but it is
        // already marked failed.
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void Type(const char* edit, const QString& text, bool enter = false)
    {
        // Selecting everything first makes the typed text replace the edit's content rather than
        // add to it.
        Edit(edit)->selectAll();
        QTest::keyClicks(Edit(edit), text);
        if (enter)
            QTest::keyClick(Edit(edit), Qt::Key_Return);
    }
    // Picks an entry of a drop-down list the way the mouse does.
    void Choose(const char* list, int index)
    {
        auto* box = Control<QComboBox>(list);
        // Opens the popup and clicks the row's centre, so the list reacts as to a user's choice;
        // setCurrentIndex alone does not emit activated.
        box->showPopup();
        QAbstractItemView* view = box->view();
        const QModelIndex entry = view->model()->index(index, 0);
        view->scrollTo(entry);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
    }
    // File, New: a fresh design with designer mode on.
    void NewDesign() { QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier); }
    // Adds a screen with a top message after the current one.
    void AddScreenWith(const QString& message)
    {
        // The Return after the text commits it, so the new screen is no longer blank when the next
        // one is added.
        Click("btnNew");
        Type("edtTop", message, true);
    }
    std::string Captions() const
    {
        std::string captions;
        // Joins every recorded message as "caption: text" lines, so a test can compare the whole
        // conversation with one string.
        for (const auto& request : drives.messages.requests())
            captions += request.caption + ": " + request.text + "\n";
        return captions;
    }

    // Members are built in declaration order. The Windows folder and its variable exist before
    // drives, dialogs and objects, and the window, which takes objects, comes last and is
    // destroyed first.
    test::ScopedWindowsDir windowsDir;
    uitest::Drives drives;
    platform::DialogRecorder dialogs;
    ui::TConfigurationObjects objects;
    designer::TfrmDesigner window{objects};
};

// An exchange as the window receives it when designer mode is on and path names the last design,
// as in "C:\\five.mrv".
ui::DesignerExchange Design(const std::string& path)
{
    ui::DesignerExchange exchange;
    exchange.DesignerActive = true;
    exchange.LastDesignPath = path;
    return exchange;
}

// A design file is its screen records back to back, so two screens make 2 * ScreenRecSize bytes;
// the saved-file test checks exactly that.
std::string RecordBytes(const std::vector<designer::TScreenRec>& screens)
{
    std::string bytes;
    for (const auto& rec : screens) {
        const auto stored = designer::WriteScreenRec(rec);
        bytes.append(stored.begin(), stored.end());
    }
    return bytes;
}

designer::TScreenRec SolidScreen(uint32_t colour, const std::string& top = "")
{
    designer::TScreenRec rec = designer::NewScreenRec(designer::DefaultScreenTemplate());
    // Type 2 with list index 2 is what choosing entry 2 of cboBackgnd stores, as the solid-colour
    // test shows.
    rec.BackFileType = 2;
    rec.BackListIndex = 2;
    rec.BackColor = colour;
    rec.TopText = top;
    return rec;
}

TEST_F(FrmDesignerTest, MenusCarryTheirCaptionsShortcutsAndSeparators)
{
    // Run with a default exchange opens the window without a design.
    Run({}, [&] {
        std::vector<std::string> items;
        for (QAction* title : window.findChild<QMenuBar*>()->actions()) {
            QMenu* menu = title->menu();
            items.push_back(menu->title().toStdString());
            // Separators are listed as "-". Other items show caption, a space and their shortcut,
            // so an item without a shortcut ends in a space, e.g. "  Save &As... ".
            for (QAction* item : menu->actions())
                items.push_back(item->isSeparator() ? "-"
                                                    : "  " + item->text().toStdString() + " " +
                                                          item->shortcut().toString().toStdString());
        }
        EXPECT_EQ(items, (std::vector<std::string>{"&File",
                                                   "  &New Ctrl+N",
                                                   "  &Open... Ctrl+O",
                                                   "  &Save Ctrl+S",
                                                   "  Save &As... ",
                                                   "-",
                                                   "  &Exit Screen Designer Ctrl+Q",
                                                   "&Extra",
                                                   "  &Randomize Screens ",
                                                   "-",
                                                   "  Switch To The &Left ",
                                                   "  Switch To The &Right ",
                                                   "  Move Current Screen... ",
                                                   "-",
                                                   "  &Full Screen View... Ctrl+F",
                                                   "-",
                                                   "  Load Main Image... Ctrl+M",
                                                   "  Load Back Image... Ctrl+B",
                                                   "  Load Sound File... Ctrl+W",
                                                   "  Unload Sound File Ctrl+U",
                                                   "-",
                                                   "  Sounds On ",
                                                   "&Help",
                                                   "  &Contents "}));
        EXPECT_GE(window.width(), 589);
        for (QWidget* control : window.findChildren<QWidget*>()) {
            // Labels and check boxes are checked against their size hint so that no caption is
            // cut.
            if (qobject_cast<QLabel*>(control) || qobject_cast<QCheckBox*>(control)) {
                EXPECT_GE(control->width(), control->sizeHint().width())
                    << control->objectName().toStdString();
            }
        }
        for (const char* list : {"cboDrawFill", "cboImages", "cboBackgnd"})
            EXPECT_EQ(uitest::ClippedCaptions(*Control<QComboBox>(list)), "") << list;
        EXPECT_EQ(Control<QWidget>("pntPreview")->size(), QSize(256, 192));
        EXPECT_EQ(Control<QWidget>("btnSound")->toolTip(), "");
        EXPECT_EQ(Control<QWidget>("btnNew")->toolTip(), "Adds a New Screen");
    });
}

TEST_F(FrmDesignerTest, AddingNeedsAnEditedDesignWithoutBlankScreens)
{
    Run({}, [&] {
        // Ctrl+N gives a fresh design with a single blank screen.
        NewDesign();
        // An untouched design adds nothing.
        Click("btnNew");
        EXPECT_EQ(window.Design().ScreenCount(), 1u) << "an untouched design adds nothing";

        // The font answer is set before the click that opens the font dialog.
        dialogs.answerFont(platform::FontChoice{"Liberation Serif", 20, false, true});
        Click("btnFontsTop");
        // The surrounding spaces are typed in on purpose; the stored text is trimmed to "Hello".
        Type("edtTop", "  Hello  ");
        Click("btnNew");
        ASSERT_EQ(window.Design().ScreenCount(), 2u);
        EXPECT_EQ(window.Design().Screens[0].TopText, "Hello");
        // The new screen starts with empty text but takes the previous screen's font and italic
        // setting.
        EXPECT_EQ(window.Design().Current().TopText, "");
        EXPECT_EQ(window.Design().Current().TopFont, "Liberation Serif");
        EXPECT_EQ(window.Design().Current().TopItalic, 1);
        EXPECT_EQ(Edit("edtCurrent")->text(), "2");
        EXPECT_EQ(Control<QLabel>("lblCurrentScr")->text(), "of 2");
        EXPECT_TRUE(Control<QWidget>("btnLeft")->isEnabled());
        EXPECT_FALSE(Control<QWidget>("btnRight")->isEnabled());

        // The second screen is still blank, so adding is refused and the count stays at 2.
        Click("btnNew");
        EXPECT_EQ(window.Design().ScreenCount(), 2u) << "screen 2 is blank";
        // Saving with a blank screen asks first. The No answer stops the save before any file
        // dialog, which the empty file requests confirm.
        drives.messages.answerWith(MessageAnswer::No);
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(Captions(),
                  "Question: Are you sure you want to save? One or more of your screens are blank.\n");
        EXPECT_TRUE(dialogs.fileRequests().empty());
    });
}

TEST_F(FrmDesignerTest, JumpsOnlyForMainKeyboardDigitsWithinTheScreens)
{
    // Screens one to five with top texts A to E; screens are numbered from 1.
    drives.Write("five.mrv", RecordBytes({SolidScreen(1, "A"), SolidScreen(2, "B"), SolidScreen(3, "C"),
                                          SolidScreen(4, "D"), SolidScreen(5, "E")}));
    Run(Design("C:\\five.mrv"), [&] {
        QLineEdit* current = Edit("edtCurrent");
        const struct {
            QString typed;
            Qt::KeyboardModifiers modifiers;
            size_t screen;
        } cases[] = {{"7", {}, 1},     {"3", {}, 3}, {"2", Qt::KeypadModifier, 3},
                     {"0", {}, 3},     {"5", {}, 5}, {"x", {}, 5},
                     {"99999", {}, 5}, {"1", {}, 1}};
        // Traced from screen 1: "7" is past 5 and stays at 1; "3" goes to 3; keypad "2" is
        // ignored; "0" stays; "5" goes to 5; "x" is ignored. For "99999" the edit keeps four
        // digits, 9999 is out of range, and the screen stays 5. "1" returns to 1.
        for (const auto& c : cases) {
            // Each case first selects all so its digits replace the number shown.
            current->selectAll();
            for (QChar digit : c.typed)
                QTest::keyClick(current, digit.toLatin1(), c.modifiers);
            EXPECT_EQ(window.Design().CurrentScreen, c.screen) << c.typed.toStdString();
        }
        // Back on screen 1, the edit shows screen 1's text.
        EXPECT_EQ(Edit("edtTop")->text(), "A");
        EXPECT_EQ(current->maxLength(), 4);
    });
}

TEST_F(FrmDesignerTest, NoneMarksTheDesignModifiedAndClearsTheMainImage)
{
    Run({}, [&] {
        NewDesign();
        // Entry 19 of cboImages is the stock image "dogrun". A main image enables full-screen
        // view.
        Choose("cboImages", 19);
        EXPECT_EQ(window.Design().Current().MainImage, "dogrun");
        EXPECT_EQ(Status(0), "Main Image: Internal Stock Image");
        EXPECT_TRUE(Item("mnuFullScreen")->isEnabled());
        // Entry 0, None, resets the main file type to 0 and the status text, and still marks the
        // design modified.
        Choose("cboImages", 0);
        EXPECT_TRUE(window.Design().Modified);
        EXPECT_EQ(window.Design().Current().MainFileType, 0u);
        EXPECT_EQ(Status(0), " No Image Loaded");
        EXPECT_EQ(Control<QComboBox>("cboImages")->currentIndex(), 0);
    });
}

TEST_F(FrmDesignerTest, SolidColorTakesTheChosenColourAndACancelChangesNothing)
{
    const auto exchange = Run({}, [&] {
        NewDesign();
        // nullopt as the answer stands for a cancelled colour dialog.
        dialogs.answerColor(std::nullopt);
        Choose("cboBackgnd", 2);
        // After the cancel, the background is still white with type 0. The design stays unmodified
        // and the list returns to entry 0.
        EXPECT_EQ(window.Design().Current().BackFileType, 0u);
        EXPECT_EQ(window.Design().Current().BackColor, 0xFFFFFFu);
        EXPECT_FALSE(window.Design().Modified);
        EXPECT_EQ(Control<QComboBox>("cboBackgnd")->currentIndex(), 0);
        ASSERT_EQ(dialogs.colorRequests().size(), 1u);
        // The single request carried no starting colour.
        EXPECT_FALSE(dialogs.colorRequests()[0].color.has_value());

        // Every custom colour slot is 0x123456, so the exchange's first entry must read
        // "ColorA=123456".
        platform::CustomColors custom{};
        custom.fill(0x123456);
        dialogs.answerColor(platform::ColorChoice{0x804020, custom});
        Choose("cboBackgnd", 2);
        EXPECT_EQ(window.Design().Current().BackFileType, 2u);
        // 0x804020 shows as red 32, green 64, blue 128: the low byte 0x20 is red, 0x40 green and
        // 0x80 blue.
        EXPECT_EQ(Status(1), "Solid Color Fill:  Red 32,  Green 64,  Blue 128");
        // The settings hold the colour as a decimal string, here "8405024".
        EXPECT_EQ(window.Settings().BackgroundColor, std::to_string(0x804020));
    });
    EXPECT_EQ(exchange.CustomColors.front(), "ColorA=123456");
}

TEST_F(FrmDesignerTest, ClosingAsksToSaveAndTurnsDesignerModeOffForADesignNeverSaved)
{
    // Cancel keeps the window and the switch.
    auto exchange = Run({}, [&] {
        NewDesign();
        Type("edtTop", "Hello");
        drives.messages.answerWith(MessageAnswer::Cancel);
        // Ctrl+Q with Cancel to the save question keeps the window open and designer mode on.
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(Control<QCheckBox>("chkDesignerOnOff")->isChecked());
        EXPECT_EQ(Captions(), "Question: Do you wish to save your changes?\n");
        // With No, closing goes ahead without saving; a design never saved turns designer mode
        // off.
        drives.messages.answerWith(MessageAnswer::No);
        window.close();
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_FALSE(exchange.DesignerActive);

    // Saved on the way out, the design stays the saver's.
    dialogs.answerFile("C:\\show");
    exchange = Run({}, [&] {
        NewDesign();
        Type("edtTop", "Hello");
        drives.messages.answerWith(MessageAnswer::Yes);
        window.close();
        EXPECT_FALSE(window.isVisible());
    });
    // Saved on the way out, the design keeps designer mode on and becomes the last design path.
    EXPECT_TRUE(exchange.DesignerActive);
    EXPECT_EQ(exchange.LastDesignPath, "C:\\show.mrv");
    EXPECT_TRUE(std::filesystem::exists(drives.c() / "show.mrv"));

    // Shown again, it opens that design with its name in the caption.
    Run(exchange, [&] {
        EXPECT_EQ(window.windowTitle(), "Screen Designer - show.mrv");
        EXPECT_EQ(Edit("edtTop")->text(), "Hello");
        EXPECT_TRUE(Control<QCheckBox>("chkDesignerOnOff")->isChecked());
    });
}

TEST_F(FrmDesignerTest, MoveNeedsFourScreensAndSwitchingFollowsTheDesignerSwitch)
{
    drives.Write("three.mrv", RecordBytes({SolidScreen(1, "A"), SolidScreen(2, "B"), SolidScreen(3, "C")}));
    Run(Design("C:\\three.mrv"), [&] {
        // Moving stays disabled with three screens.
        EXPECT_FALSE(Item("mnuMove")->isEnabled());
        // Two steps right reach the last screen, where switching right is disabled.
        Click("btnRight");
        Click("btnRight");
        EXPECT_FALSE(Item("mnuSwitchRight")->isEnabled());
        // Turning designer mode off disables editing; turning it back on must restore the switch
        // items to match the position, still the last screen.
        Click("chkDesignerOnOff");
        EXPECT_FALSE(Control<QWidget>("edtTop")->isEnabled());
        Click("chkDesignerOnOff");
        EXPECT_FALSE(Item("mnuSwitchRight")->isEnabled()) << "on the last screen";
        EXPECT_TRUE(Item("mnuSwitchLeft")->isEnabled());
        // A fourth screen makes Move available.
        AddScreenWith("D");
        EXPECT_TRUE(Item("mnuMove")->isEnabled());
        // Switching left swaps the current screen with its left neighbour. Position 3 (index 2)
        // now holds D, while the window stays on position 4 and shows C.
        Item("mnuSwitchLeft")->trigger();
        EXPECT_EQ(window.Design().Screens[2].TopText, "D");
        EXPECT_EQ(Edit("edtTop")->text(), "C");
    });
}

TEST_F(FrmDesignerTest, DeletingAsksForAScreenWithContentAndShowsTheScreenThatTakesItsPlace)
{
    Run({}, [&] {
        NewDesign();
        // This builds A, B and a blank third screen, then steps back to B.
        Type("edtTop", "A", true);
        AddScreenWith("B");
        Click("btnNew");
        Click("btnLeft");
        ASSERT_EQ(Edit("edtTop")->text(), "B");

        drives.messages.answerWith(MessageAnswer::No);
        // A screen with content asks first; No keeps all three screens.
        Click("btnDelete");
        EXPECT_EQ(window.Design().ScreenCount(), 3u);
        EXPECT_EQ(Captions(), "Delete Screen?: Are you sure you want to delete this screen?\n");

        drives.messages.answerWith(MessageAnswer::Yes);
        Click("btnDelete");
        ASSERT_EQ(window.Design().ScreenCount(), 2u);
        // With B gone, the blank screen moves into position 2 and is shown, with Left enabled and
        // Right disabled.
        EXPECT_EQ(Edit("edtTop")->text(), "") << "the blank screen that was third";
        EXPECT_EQ(Edit("edtCurrent")->text(), "2");
        EXPECT_EQ(Control<QLabel>("lblCurrentScr")->text(), "of 2");
        EXPECT_TRUE(Control<QWidget>("btnLeft")->isEnabled());
        EXPECT_FALSE(Control<QWidget>("btnRight")->isEnabled());
        // A blank current screen leaves nothing to show full screen.
        EXPECT_FALSE(Item("mnuFullScreen")->isEnabled());

        const size_t asked = drives.messages.requests().size();
        // Blank screens are deleted without a question; A, now the only screen, is shown.
        Click("btnDelete");
        EXPECT_EQ(drives.messages.requests().size(), asked) << "a blank screen goes without asking";
        EXPECT_EQ(Edit("edtTop")->text(), "A");
        EXPECT_FALSE(Control<QWidget>("btnRight")->isEnabled());
        EXPECT_TRUE(Control<QWidget>("btnDelete")->isEnabled());

        // Deleting the only screen leaves one blank screen, and the design is unmodified. Delete
        // then turns off.
        Click("btnDelete");
        EXPECT_EQ(window.Design().ScreenCount(), 1u);
        EXPECT_EQ(Edit("edtTop")->text(), "");
        EXPECT_FALSE(window.Design().Modified);
        EXPECT_FALSE(Control<QWidget>("btnDelete")->isEnabled());
    });
}

TEST_F(FrmDesignerTest, OpenSettlesUnsavedChangesFirstAndShowsTheChosenDesign)
{
    // LastDesignPath points into "designs" while designer mode is off; the Open dialog starts from
    // that path's folder.
    std::filesystem::create_directories(drives.c() / "designs");
    drives.Write("designs/two.mrv", RecordBytes({SolidScreen(1, "A"), SolidScreen(2, "B")}));
    ui::DesignerExchange off;
    off.LastDesignPath = "C:\\designs\\old.mrv";
    const auto exchange = Run(off, [&] {
        NewDesign();
        Type("edtTop", "edited");
        drives.messages.answerWith(MessageAnswer::Cancel);
        // Cancel to the save question stops Open before its file dialog, and the edit stays
        // pending.
        QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(Captions(), "Question: Do you wish to save your changes?\n");
        EXPECT_TRUE(dialogs.fileRequests().empty());
        EXPECT_TRUE(window.Design().Modified);

        // NewDesign turned designer mode on; this click turns it off again before the second Open.
        Click("chkDesignerOnOff");
        // No discards the edits, and the queued file answer opens two.mrv.
        drives.messages.answerWith(MessageAnswer::No);
        dialogs.answerFile("C:\\designs\\two.mrv");
        QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(dialogs.fileRequests().size(), 1u);
        const platform::FileDialogRequest& asked = dialogs.fileRequests()[0];
        EXPECT_EQ(asked.kind, platform::FileDialogKind::Open);
        EXPECT_EQ(asked.title, "Open Mirovane File");
        EXPECT_EQ(asked.filter, "Mirovane (*.mrv)|*.mrv|All files (*.*)|*.*");
        EXPECT_EQ(asked.initialFolder, "C:\\designs");
        // The dialog starts with no file name, only the folder of the last design.
        EXPECT_EQ(asked.fileName, "");
        EXPECT_EQ(asked.defaultExtension, "mrv");

        auto* designerSwitch = Control<QCheckBox>("chkDesignerOnOff");
        // Loading a design turns designer mode on again and shows the design's first screen.
        EXPECT_TRUE(designerSwitch->isChecked());
        EXPECT_EQ(designerSwitch->text(), "Screen Designer On:");
        EXPECT_EQ(window.windowTitle(), "Screen Designer - two.mrv");
        EXPECT_EQ(Edit("edtTop")->text(), "A");
        EXPECT_EQ(Control<QLabel>("lblCurrentScr")->text(), "of 2");
        EXPECT_TRUE(Control<QWidget>("edtTop")->isEnabled());
        EXPECT_TRUE(Control<QWidget>("btnRight")->isEnabled());
        EXPECT_TRUE(Control<QWidget>("btnDelete")->isEnabled());
    });
    // The exchange ends with the opened design and designer mode on.
    EXPECT_TRUE(exchange.DesignerActive);
    EXPECT_EQ(exchange.LastDesignPath, "C:\\designs\\two.mrv");
}

// The buttons a failed Open disables while it reads come back as they were, and the only
// screen of a loaded design stays deletable whichever way the switch goes.
TEST_F(FrmDesignerTest, SwitchingAndFailedOpensKeepTheScreenButtons)
{
    drives.Write("one.mrv", RecordBytes({SolidScreen(1, "A")}));
    drives.Write("three.mrv", RecordBytes({SolidScreen(1, "A"), SolidScreen(2, "B"), SolidScreen(3, "C")}));
    // The trailing byte makes the file one byte longer than a whole number of records, so opening
    // it fails with an error.
    drives.Write("broken.mrv", RecordBytes({SolidScreen(1, "X")}) + "x");
    const auto openBroken = [&] {
        dialogs.answerFile("C:\\broken.mrv");
        QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(drives.messages.requests().back().caption, "Error");
    };
    // The states of Left, Right and Delete as '1' for enabled and '0' for disabled, e.g. "001".
    const auto enabled = [&] {
        std::string states;
        for (const char* name : {"btnLeft", "btnRight", "btnDelete"})
            states += Control<QWidget>(name)->isEnabled() ? '1' : '0';
        return states;
    };
    // A one-screen design has nowhere to move but can be deleted, before and after the switch goes
    // off and on.
    const auto exchange = Run(Design("C:\\one.mrv"), [&] {
        EXPECT_EQ(enabled(), "001");
        Click("chkDesignerOnOff");
        Click("chkDesignerOnOff");
        EXPECT_EQ(enabled(), "001");
        // The failed Open keeps the loaded design, its caption and the last design path.
        openBroken();
        EXPECT_EQ(enabled(), "001");
        EXPECT_EQ(Edit("edtTop")->text(), "A");
        EXPECT_EQ(window.windowTitle(), "Screen Designer - one.mrv");
    });
    EXPECT_EQ(exchange.LastDesignPath, "C:\\one.mrv");

    // On screen 2 of three with designer mode off, all three buttons are off, and the failed Open
    // does not turn them back on.
    Run(Design("C:\\three.mrv"), [&] {
        Click("btnRight");
        Click("chkDesignerOnOff");
        EXPECT_EQ(enabled(), "000");
        openBroken();
        EXPECT_EQ(enabled(), "000") << "designer mode is still off";
        EXPECT_FALSE(Item("mnuSwitchLeft")->isEnabled());
        EXPECT_EQ(window.Design().CurrentScreen, 2u);
    });
}

// The record of the saved file, field by field, as the window made it.
TEST_F(FrmDesignerTest, SavedFileHoldsTheRecordsByteForByte)
{
    Run({}, [&] {
        NewDesign();
        // The 150-character font name is stored cut to 100 characters.
        dialogs.answerFont(platform::FontChoice{std::string(150, 'F'), 20, false, true, false, false});
        Click("btnFontsTop");
        // The 300 characters are stored cut to 255, the most a one-byte length can count.
        Type("edtTop", QString(300, 'm'));
        // The right position for the top text is stored as 2.
        Click("btnTopRight");
        dialogs.answerColor(platform::ColorChoice{0x0000FF});
        Click("btnColorsBottom");
        // This fills in every field of screen 1; AddScreenWith then starts screen 2, which takes
        // font and delay from screen 1.
        Choose("cboDrawFill", 1);
        Type("edtDelay", "12");
        Choose("cboImages", 19);
        AddScreenWith("second");
        // Entry 12 of cboBackgnd is the stock background "back10", stored with file type 4 and
        // list index 12.
        Choose("cboBackgnd", 12);
        // Ctrl+S on a never-saved design asks for a name; ".mrv" is added to "spring".
        dialogs.answerFile("C:\\designs\\spring");
        std::filesystem::create_directories(drives.c() / "designs");
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(window.windowTitle(), "Screen Designer - spring.mrv");
        ASSERT_EQ(dialogs.fileRequests().size(), 1u);
        EXPECT_EQ(dialogs.fileRequests()[0].title, "Save Mirovane File");
        EXPECT_EQ(dialogs.fileRequests()[0].filter, "Mirovane (*.mrv)|*.mrv|All files (*.*)|*.*");
    });
    const std::string bytes = drives.Read("designs/spring.mrv");
    ASSERT_EQ(bytes.size(), 2 * designer::ScreenRecSize);
    // Cuts one field out of a screen's record: record start screen * ScreenRecSize plus the
    // field's offset, for the field's size.
    const auto field = [&](int screen, RecField name) {
        const designer::RecFieldSpan& span = designer::Span(name);
        return std::string_view(bytes).substr(screen * designer::ScreenRecSize + span.offset, span.size);
    };
    const auto number = [&](int screen, RecField name) {
        const std::string_view b = field(screen, name);
        // Little-endian 32 bits: bytes 0C 00 00 00 give 12.
        return uint32_t(uint8_t(b[0]) | uint8_t(b[1]) << 8 | uint8_t(b[2]) << 16 |
                        uint32_t(uint8_t(b[3])) << 24);
    };
    const auto text = [&](int screen, RecField name) {
        const std::string_view b = field(screen, name);
        // A length byte followed by the characters: 06 then "dogrun" reads as "dogrun".
        return std::string(b.substr(1, uint8_t(b[0])));
    };
    EXPECT_EQ(text(0, RecField::MainImage), "dogrun");
    EXPECT_EQ(number(0, RecField::MainFileType), 4u);
    EXPECT_EQ(number(0, RecField::MainListIndex), 19u);
    EXPECT_EQ(text(0, RecField::TopText), std::string(255, 'm'));
    EXPECT_EQ(text(0, RecField::TopFont), std::string(100, 'F'));
    EXPECT_EQ(number(0, RecField::TopFontSize), 20u);
    EXPECT_EQ(field(0, RecField::TopBold)[0], 0);
    EXPECT_EQ(field(0, RecField::TopItalic)[0], 1);
    EXPECT_EQ(number(0, RecField::TopTextPos), 2u);
    EXPECT_EQ(number(0, RecField::BottomFontColor), 0x0000FFu);
    EXPECT_EQ(number(0, RecField::FillStyle), 1u);
    EXPECT_EQ(number(0, RecField::Delay), 12u);
    // Screen 1 never set a background, so its colour stays the default white.
    EXPECT_EQ(number(0, RecField::BackColor), 0xFFFFFFu);
    EXPECT_EQ(text(1, RecField::TopText), "second");
    EXPECT_EQ(text(1, RecField::TopFont), std::string(100, 'F')) << "inherited";
    EXPECT_EQ(text(1, RecField::MainImage), "");
    EXPECT_EQ(text(1, RecField::BackImage), "back10");
    EXPECT_EQ(number(1, RecField::BackFileType), 4u);
    EXPECT_EQ(number(1, RecField::BackListIndex), 12u);
    EXPECT_EQ(number(1, RecField::Delay), 12u);
}

// The saver's own reading of a design built in the window composes each screen as the preview did.
TEST_F(FrmDesignerTest, TheSaverShowsEveryScreenAsThePreviewComposedIt)
{
    std::vector<QImage> previews;
    Run({}, [&] {
        NewDesign();
        // Screen 1 has stock image 19 and text "One". Screen 2 has background 5 and a bottom text,
        // and screen 3 a solid green background and image 25.
        Choose("cboImages", 19);
        Type("edtTop", "One", true);
        AddScreenWith("Two");
        Choose("cboBackgnd", 5);
        Type("edtBottom", "bottom", true);
        AddScreenWith("Three");
        dialogs.answerColor(platform::ColorChoice{0x00FF00});
        Choose("cboBackgnd", 2);
        Choose("cboImages", 25);
        dialogs.answerFile("C:\\three.mrv");
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        // After the save the window is on screen 3. Each preview is copied before stepping left,
        // so the list holds screens 3, 2, 1 until it is reversed.
        for (int screen = 0; screen < 3; ++screen) {
            previews.push_back(objects.Drawing.Composition.Image().copy());
            Click("btnLeft");
        }
    });
    std::reverse(previews.begin(), previews.end());
    settings::TScrnSavSettings stored;
    // The stored settings are read first so only the designer switch and path change before
    // writing them back.
    stored.Read();
    stored.ScreenDesignerOnOff = 1;
    stored.ScreenDesignerFilePath = "C:\\three.mrv";
    ASSERT_TRUE(stored.Write());
    const std::string shot = (windowsDir / "shot.png").string();
    const QSize size = previews[0].size();
    for (int screen = 1; screen <= 3; ++screen) {
        // DISPLAY and WAYLAND_DISPLAY are given no value, so the program renders the numbered
        // screen to shot at the previews' size without a display.
        const auto result = test::RunProgram(
            {"--snapshot", shot, "--size", std::to_string(size.width()) + "x" + std::to_string(size.height()),
             "--screen", std::to_string(screen)},
            {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // Both sides are converted to RGB32 so a difference in pixel format alone cannot fail the
        // comparison.
        const QImage saver = QImage(QString::fromStdString(shot)).convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(saver == previews[size_t(screen) - 1].convertToFormat(QImage::Format_RGB32))
            << "screen " << screen;
    }
}

// Design files that cannot be read, or whose pictures and sounds are gone, are reported and
// leave the designer usable; nothing on disk changes.
TEST_F(FrmDesignerTest, BrokenDesignFilesAreReportedAndLeftAlone)
{
    // A valid one-screen record used to build the broken cases.
    const std::string oneScreen = RecordBytes({SolidScreen(0xFF, "kept")});
    const struct {
        const char* name;
        std::string bytes;
        bool loads;
        std::string messages;
    } cases[] = {
        {"truncated.mrv", oneScreen + "x", false,
         "Error: There has been an error loading the file (C:\\truncated.mrv).\n"},
        {"half.mrv", oneScreen.substr(0, 1000), false,
         "Error: There has been an error loading the file (C:\\half.mrv).\n"},
        {"empty.mrv", "", true, ""},
        {"garbage.mrv", std::string(designer::ScreenRecSize, '\xFF'), true, "*"},
        {"gone/vanished.mrv", "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Turns the name into a drive C path, e.g. "gone/vanished.mrv" becomes
        // "C:\\gone\\vanished.mrv".
        const std::string path = "C:\\" + QString(c.name).replace('/', '\\').toStdString();
        if (std::string(c.name).find('/') == std::string::npos)
            drives.Write(c.name, c.bytes);
        // Messages are counted from here so each case sees only its own.
        const size_t before = drives.messages.requests().size();
        const auto exchange = Run(Design(path), [&] {
            EXPECT_EQ(Control<QCheckBox>("chkDesignerOnOff")->isChecked(), c.loads);
            // Every case, loaded or not, leaves the window with one screen.
            EXPECT_EQ(window.Design().ScreenCount(), 1u);
        });
        std::string seen;
        for (size_t i = before; i < drives.messages.requests().size(); ++i)
            seen += drives.messages.requests()[i].caption + ": " + drives.messages.requests()[i].text + "\n";
        if (c.messages != "*") {
            EXPECT_EQ(seen, c.messages);
        }
        EXPECT_EQ(exchange.DesignerActive, c.loads);
        // The files that were written must come back unchanged.
        if (std::string(c.name).find('/') == std::string::npos) {
            EXPECT_EQ(drives.Read(c.name), c.bytes);
        }
    }
}

TEST_F(FrmDesignerTest, MissingPicturesAndSoundsAreReportedOnTheScreenThatNamesThem)
{
    // The second screen names a picture and a sound that do not exist; the first screen has
    // neither.
    designer::TScreenRec rec = SolidScreen(0xFF, "photo");
    rec.MainImage = "C:\\pics\\gone.bmp";
    rec.MainFileType = 6;
    rec.MainListIndex = 1;
    rec.SoundFile = "C:\\sounds\\gone.wav";
    rec.SoundOn = 1;
    drives.Write("missing.mrv", RecordBytes({SolidScreen(0xFF00, "first"), rec}));
    Run(Design("C:\\missing.mrv"), [&] {
        // The missing picture is reported only on reaching the screen that names it.
        Click("btnRight");
        EXPECT_NE(Captions().find("gone.bmp"), std::string::npos) << Captions();
        EXPECT_FALSE(window.Settings().ImageErrorLine.empty());
        EXPECT_EQ(Status(0), "Main: C:\\pics\\gone.bmp");
        // Reporting the picture keeps the path in the screen and leaves the design unmodified.
        EXPECT_EQ(window.Design().Current().MainImage, "C:\\pics\\gone.bmp")
            << "the screen keeps its picture";
        EXPECT_FALSE(window.Design().Modified);
        EXPECT_EQ(Control<QWidget>("btnSound")->toolTip(), "C:\\sounds\\gone.wav");
        // The sound button keeps the missing path as its tooltip and reports it when clicked.
        Click("btnSound");
        EXPECT_EQ(drives.messages.requests().back().text,
                  "The Sound file ( C:\\sounds\\gone.wav ) is missing");
        EXPECT_EQ(drives.messages.requests().back().caption, "Error");
        // Ctrl+U unloads the sound, which disables the button and marks the design modified.
        QTest::keyClick(&window, Qt::Key_U, Qt::ControlModifier);
        EXPECT_FALSE(Control<QWidget>("btnSound")->isEnabled());
        EXPECT_TRUE(window.Design().Modified);
    });
}

TEST_F(FrmDesignerTest, AFailedSaveKeepsTheOldFileAndItsName)
{
    const std::string original = RecordBytes({SolidScreen(0xFF, "old"), SolidScreen(0xFF00, "older")});
    drives.Write("show.mrv", original);
    // A plain file named afile makes "C:\\afile\\show.mrv" a path that cannot be created.
    drives.Write("afile", "not a folder");
    const auto exchange = Run(Design("C:\\show.mrv"), [&] {
        Type("edtTop", "new");
        dialogs.answerFile("C:\\afile\\show.mrv");
        Item("mnuSaveAs")->trigger();
        EXPECT_EQ(drives.messages.requests().back().caption, "Error");
        EXPECT_TRUE(window.Design().Modified);
        EXPECT_EQ(window.windowTitle(), "Screen Designer - show.mrv");
        // The Save As dialog starts with the current design's path.
        EXPECT_EQ(dialogs.fileRequests().back().fileName, "C:\\show.mrv");
        EXPECT_EQ(dialogs.fileRequests().back().title, "Save As");
    });
    // The failed save leaves the old file, the design's name and designer mode as they were.
    EXPECT_EQ(drives.Read("show.mrv"), original);
    EXPECT_EQ(exchange.LastDesignPath, "C:\\show.mrv");
    EXPECT_TRUE(exchange.DesignerActive);

    if (geteuid() == 0)
        return; // permissions do not bind the superuser
    // With write permission off on drive C, a plain save of show.mrv must fail as well.
    std::filesystem::permissions(drives.c(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    Run(Design("C:\\show.mrv"), [&] {
        Type("edtTop", "new");
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(window.Design().Modified);
    });
    // Write permission is restored before reading the file back, so the rest of the test can use
    // the folder.
    std::filesystem::permissions(drives.c(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(drives.Read("show.mrv"), original);
}

} // namespace
