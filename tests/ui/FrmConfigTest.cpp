/*
 * Opens the configuration window over a private Windows directory and fake drives, then checks,
 * through named child controls, what the window shows, which dialogs and messages it raises, what
 * its Settings hold, and what the settings file holds afterwards. Stored settings reach the window
 * only through the ini file. WriteIni replaces its text and Store writes a record through
 * TScrnSavSettings; either must run before Open, which builds fresh configuration objects and a
 * fresh window that reads them. The window's own modal dialogs are answered by test::WhenModal
 * callbacks registered before the click that opens them, and common dialogs by queued
 * DialogRecorder answers. Many tests compare the ini text before and after to show that Cancel,
 * reject or a failed step writes nothing.
 */
#include "ui/FrmConfig.h"
#include "platform/CommonDialogs.h"
#include "settings/CodedValues.h"
#include "tests/common/Modal.h"
#include "tests/common/XServer.h"
#include "tests/imaging/ImageFixtures.h"
#include "tests/ui/SelectorTestSupport.h"
#include "ui/ConfigurationObjects.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

namespace {

using platform::MessageAnswer;
using settings::TScrnSavSettings;

// The settings file inside the private Windows directory, used by both WriteIni and IniText.
const std::string Ini = settings::IniFileName;

// A Windows directory and two drives of their own, every message box and common dialog answered
// (a common dialog without a queued answer is cancelled), and the window over them. The intro
// hint is off unless a test asks for it.
class FrmConfigTest : public ::testing::Test {
protected:
    // The download-sound and text-load hints are switched off too, so no extra modal interrupts a
    // test. A test that needs one of them rewrites the whole file with WriteIni.
    FrmConfigTest() { WriteIni("Show Intro Message=0\nShow Download Sound=0\nShow Textload=0\n"); }

    // Overwrites the whole file with one section header followed by the given lines, so nothing
    // from an earlier write survives.
    void WriteIni(const std::string& lines) { windir.write(Ini, "[Mirovane]\n" + lines); }
    // Raw file text, compared before and after to prove that nothing was written.
    std::string IniText() const { return windir.read(Ini); }

    // Stores settings as an earlier OK would have.
    void Store(const std::function<void(TScrnSavSettings&)>& change)
    {
        // Reads the current file first, so only the fields the lambda changes differ from what is
        // already stored. A failing ASSERT here returns from Store only; the test itself carries
        // on.
        TScrnSavSettings stored;
        stored.Read();
        change(stored);
        ASSERT_TRUE(stored.Write());
    }

    // Each call rebuilds from the file. The old window is destroyed first, then the objects it was
    // built on are replaced. The callback records the exchange as handed in, and
    // ScreenDesignerOnOff at that moment, before the test's designer may change either. The short
    // wait lets queued events run before the checks.
    ui::TfrmConfig& Open()
    {
        window.reset();
        objects.emplace();
        window.emplace(*objects, [this](ui::DesignerExchange& exchange) {
            handedToDesigner = exchange;
            stateWhileDesigning = window->Settings().ScreenDesignerOnOff;
            if (designer)
                designer(exchange);
        });
        window->show();
        QTest::qWait(20);
        return *window;
    }

    // Finds a child by object name, giving nullptr when there is none.
    template <class T> T* Control(const char* name) { return window->findChild<T*>(name); }
    QComboBox* Box(const char* name) { return Control<QComboBox>(name); }
    QLineEdit* Edit(const char* name) { return Control<QLineEdit>(name); }
    void Click(const char* name) { QTest::mouseClick(Control<QAbstractButton>(name), Qt::LeftButton); }
    // Picks an entry as the user does from the drop-down list.
    void Choose(const char* box, int index)
    {
        // setCurrentIndex alone never emits activated, which Qt emits only for a user's pick.
        // Emitting it by hand reaches the handlers that react to user choices.
        Box(box)->setCurrentIndex(index);
        emit Box(box)->activated(index);
    }
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> captions;
        for (const auto& request : drives.messages.requests())
            captions.push_back(request.caption);
        return captions;
    }
    // A deep copy, so later recomposition cannot change the saved image that a test compares
    // against.
    QImage Composition() const { return objects->Drawing.Composition.Image().copy(); }

    // The Windows directory comes first so it exists when the constructor writes the ini file.
    // objects and window are optional so Open can rebuild them, and window is declared last so it
    // is destroyed before objects. stateWhileDesigning stays -1 until the designer callback runs.
    test::ScopedWindowsDir windir;
    uitest::Drives drives;
    platform::DialogRecorder dialogs;
    std::function<void(ui::DesignerExchange&)> designer;
    std::optional<ui::DesignerExchange> handedToDesigner;
    int stateWhileDesigning = -1;
    std::optional<ui::TConfigurationObjects> objects;
    std::optional<ui::TfrmConfig> window;
};

TEST_F(FrmConfigTest, DefaultsShowTheDogTheSecondTileCentredBoldArialMessages)
{
    ui::TfrmConfig& frm = Open();
    EXPECT_EQ(frm.windowTitle(), "Mirovane  Quick Setup   Ver. 1.8.3");
    EXPECT_EQ(Box("cboImages")->currentText(), "Dog Running");
    EXPECT_EQ(Box("cboBackgnd")->currentText(), "Background 2");
    EXPECT_TRUE(Control<QToolButton>("btnTopCenter")->isChecked());
    EXPECT_TRUE(Control<QToolButton>("btnBottomCenter")->isChecked());
    for (const auto& [name, text] :
         {std::pair{"edtTop", "Making a Screen Saver"}, std::pair{"edtBottom", "Is Fun & Easy To Do!"}}) {
        EXPECT_EQ(Edit(name)->text(), text);
        EXPECT_EQ(Edit(name)->font().family(), "Arial");
        EXPECT_TRUE(Edit(name)->font().bold());
    }
    EXPECT_FALSE(Control<QCheckBox>("chkPassword")->isChecked());
    EXPECT_TRUE(drives.messages.requests().empty());
    // The default main picture is already loaded when the window opens.
    EXPECT_FALSE(objects->Drawing.MainMetafile.Empty()) << "the dog is loaded for the boxes";
}

// Every visible label or button with text must be at least as large as its size hint and lie
// wholly inside the window.
TEST_F(FrmConfigTest, EveryCaptionShowsWholeInTheFontsOfThisSystem)
{
    Open();
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(control);
        const auto* button = qobject_cast<QAbstractButton*>(control);
        const bool captioned = (label && !label->text().isEmpty()) || (button && !button->text().isEmpty());
        if (!captioned || !control->isVisible())
            continue;
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_GE(control->width(), control->sizeHint().width());
        EXPECT_GE(control->height(), control->sizeHint().height());
        EXPECT_TRUE(window->rect().contains(control->geometry()));
    }
    // An empty string means no entry of the drop-down lists is clipped.
    EXPECT_EQ(uitest::ClippedCaptions(*Box("cboImages")), "");
    EXPECT_EQ(uitest::ClippedCaptions(*Box("cboBackgnd")), "");
}

TEST_F(FrmConfigTest, AStoredPictureThatIsGoneIsReportedAndBecomesNone)
{
    const struct {
        const char* name;
        bool main;
        int sourceMode;
        const char* caption;
    } cases[] = {
        {"main file", true, 1, "There has been an error! Missing Image!"},
        {"main folder", true, 3, "There has been an error! Missing directory!"},
        {"background file", false, 1, "There has been an error! Missing Image!"},
        {"background folder", false, 3, "There has been an error! Missing directory!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In these cases, source mode 3 stores a folder path and mode 1 a file path, and the
        // expected captions differ accordingly.
        const std::string gone = c.sourceMode == 3 ? "C:\\gone" : "C:\\gone\\cat.bmp";
        // Resets the file for each case so an earlier case's stored picture does not carry over.
        WriteIni("Show Intro Message=0\n");
        // Each conditional picks the main-picture field or the background field as the target of
        // the assignment.
        Store([&](TScrnSavSettings& s) {
            (c.main ? s.MainImageName : s.BackgroundName) = gone;
            (c.main ? s.FileType : s.BackgroundFileType) = settings::ImageKind::BitmapFile;
            (c.main ? s.MainSingleFileOrDirectory : s.BKSingleFileOrDirectory) = c.sourceMode;
            (c.main ? s.ImageListNo : s.BackgroundImageListNo) = 1;
        });
        const std::string before = IniText();
        // A recorder scoped to this case, so only the messages raised by this Open are counted.
        platform::MessageRecorder messages;
        Open();
        ASSERT_EQ(messages.requests().size(), 1u);
        EXPECT_EQ(messages.requests()[0].caption, c.caption);
        EXPECT_NE(messages.requests()[0].text.find("\"" + gone + "\" is now missing."), std::string::npos);
        EXPECT_EQ(messages.requests()[0].icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(Box(c.main ? "cboImages" : "cboBackgnd")->currentText(), "None");
        EXPECT_EQ(c.main ? window->Settings().FileType : window->Settings().BackgroundFileType, 0);
        // Rejecting leaves the file as it was, so the switch to None lives only in the window's
        // Settings.
        window->reject();
        EXPECT_EQ(IniText(), before);
    }
}

TEST_F(FrmConfigTest, DesignerModeHoldsOnlyForADesignFileThatExists)
{
    // The file exists but holds no design. The window keeps designer mode on for it, because only
    // the designer reads the contents.
    const std::string design = drives.Write("designs/corrupt.mrv", "not a design at all");
    const struct {
        const char* name;
        std::string path;
        bool designerState;
    } cases[] = {
        {"file deleted", "C:\\designs\\deleted.mrv", false},
        {"file corrupt, read only by the designer", design, true},
    };
    // A deleted design file turns designer mode off and clears the path without any message. An
    // existing file keeps the mode on, with the box empty and the quick-setup controls disabled.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store([&](TScrnSavSettings& s) {
            s.ScreenDesignerOnOff = 1;
            s.ScreenDesignerFilePath = c.path;
        });
        Open();
        EXPECT_TRUE(drives.messages.requests().empty());
        EXPECT_EQ(window->Settings().ScreenDesignerOnOff, c.designerState);
        EXPECT_EQ(window->Settings().ScreenDesignerFilePath, c.designerState ? c.path : "");
        EXPECT_EQ(Box("cboBackgnd")->currentText(), c.designerState ? "" : "Background 2")
            << "the stored background is selected only outside designer mode";
        for (const char* quickSetup :
             {"cboImages", "edtTop", "edtBottom", "btnTopLeft", "btnBottomRight", "cboBackgnd", "btnFontsTop",
              "btnColorsBottom", "btnTopTxt", "btnSound"})
            EXPECT_EQ(Control<QWidget>(quickSetup)->isEnabled(), !c.designerState) << quickSetup;
        // These stay usable in both modes.
        for (const char* always :
             {"btnTransitions", "chkPassword", "btnHelp", "btnDesigner", "butOK", "butCancel"})
            EXPECT_TRUE(Control<QWidget>(always)->isEnabled()) << always;
    }
}

TEST_F(FrmConfigTest, TheDesignerFrameBlinksWhileTheDesignDrivesTheSaver)
{
    const std::string design = drives.Write("designs/show.mrv", "");
    Store([&](TScrnSavSettings& s) {
        s.ScreenDesignerOnOff = 1;
        s.ScreenDesignerFilePath = design;
    });
    Open();
    QWidget* button = Control<QWidget>("btnDesigner");
    // A point two pixels left of the button at half its height, on the frame around it.
    const QPoint frame = button->geometry().topLeft() + QPoint(-2, button->height() / 2);
    QSet<QRgb> seen;
    // Five samples 260 ms apart span more than a second, so exactly two colours at this point show
    // that the frame blinks.
    for (int tick = 0; tick < 5; ++tick) {
        seen.insert(window->grab().toImage().pixel(frame));
        QTest::qWait(260);
    }
    EXPECT_EQ(seen.size(), 2) << "the frame shows and hides";
    const QImage preview = Control<QWidget>("pntPreview")->grab().toImage();
    // In designer mode the preview is only an outline, so its top-left pixel is black.
    EXPECT_EQ(preview.pixel(0, 0), QColor(Qt::black).rgb()) << "an outlined placeholder";
}

TEST_F(FrmConfigTest, TheDesignerTakesOverOrHandsBack)
{
    const std::string design = drives.Write("designs/show.mrv", "");
    Open();
    // Set after Open, so only the click below runs it. It turns the designer on with a design path
    // and random mode.
    designer = [&](ui::DesignerExchange& exchange) {
        exchange.DesignerActive = true;
        exchange.LastDesignPath = design;
        exchange.DesignRandom = 1;
    };
    Click("btnDesigner");
    ASSERT_TRUE(handedToDesigner);
    // The window hands over DesignerActive false because designer mode was off, and it turns the
    // mode on before the call.
    EXPECT_FALSE(handedToDesigner->DesignerActive);
    EXPECT_EQ(stateWhileDesigning, 1) << "the boxes show the designer's placeholders meanwhile";
    EXPECT_EQ(window->Settings().ScreenDesignerOnOff, 1);
    EXPECT_EQ(window->Settings().ScreenDesignRandom, 1);
    EXPECT_FALSE(Box("cboImages")->isEnabled());

    // The second click hands over DesignerActive true, because the first call left the mode on.
    // The designer hands it back off, so the quick-setup boxes return with the stored picture.
    designer = [](ui::DesignerExchange& exchange) { exchange.DesignerActive = false; };
    Click("btnDesigner");
    EXPECT_TRUE(handedToDesigner->DesignerActive);
    EXPECT_EQ(window->Settings().ScreenDesignerOnOff, 0);
    EXPECT_TRUE(Box("cboImages")->isEnabled());
    EXPECT_EQ(Box("cboImages")->currentText(), "Dog Running");
}

TEST_F(FrmConfigTest, ClosingHandsTheForegroundBackToTheWindowThatStartedIt)
{
    // A private X server, so activation requests can be watched. The test is skipped where none
    // can be started.
    test::XServer server;
    if (!server.running())
        GTEST_SKIP() << "Xvfb is not available";
    test::ScopedEnv display("DISPLAY", server.name());
    server.interceptActivation();
    // A window id passed to the window as the one that opened it.
    constexpr uint32_t starter = 0x400007;
    for (const char* button : {"butOK", "butCancel"}) {
        SCOPED_TRACE(button);
        window.reset();
        objects.emplace();
        window.emplace(
            *objects, [](ui::DesignerExchange&) {}, starter);
        window->show();
        QTest::qWait(20);
        // Opening the window must not ask for any activation.
        EXPECT_EQ(server.nextActivationRequest(std::chrono::milliseconds(100)), std::nullopt);
        Click(button);
        EXPECT_FALSE(window->isVisible());
        // After the window closes, the activation request must name the starter, within five
        // seconds.
        EXPECT_EQ(server.nextActivationRequest(std::chrono::seconds(5)), starter);
    }
}

// Answers the password dialog: `typed` into both fields and OK, or Cancel when none.
void AnswerPassword(QObject* scope, std::optional<QString> typed, bool* asked)
{
    // Registered with scope before the dialog opens. Cancel is clicked when typed is empty;
    // otherwise the text goes into each visible field, so the same answer fits a dialog that shows
    // one field or two.
    test::WhenModal(scope, [typed, asked](QWidget* dialog) {
        *asked = true;
        if (!typed) {
            QTest::mouseClick(dialog->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
            return;
        }
        for (const char* field : {"edtPass1", "edtPass2"})
            if (auto* edit = dialog->findChild<QLineEdit*>(field); edit && edit->isVisible())
                QTest::keyClicks(edit, *typed);
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
}

TEST_F(FrmConfigTest, TickingPasswordAsksForOneAndCancelClearsTheTick)
{
    Open();
    // The first pass cancels and leaves the box unticked. The second enters a password and ticks
    // it, and that password stays stored for the checks below.
    for (const auto& [typed, ticked] :
         {std::pair{std::optional<QString>{}, false}, std::pair{std::optional<QString>{"s3cret"}, true}}) {
        bool asked = false;
        QObject scope;
        AnswerPassword(&scope, typed, &asked);
        Click("chkPassword");
        EXPECT_TRUE(asked);
        EXPECT_EQ(Control<QCheckBox>("chkPassword")->isChecked(), ticked);
        EXPECT_EQ(window->Settings().HasPassword(), ticked);
    }
    EXPECT_TRUE(window->Settings().VerifyPassword("s3cret"));
    // Unticking asks nothing and removes the stored password.
    Click("chkPassword");
    EXPECT_FALSE(window->Settings().HasPassword()) << "clearing the tick removes the password";
}

TEST_F(FrmConfigTest, AStoredPasswordIsAskedForFirstAndCancelEndsWithoutWriting)
{
    for (const auto& [typed, stays] :
         {std::pair{std::optional<QString>{}, false}, std::pair{std::optional<QString>{"s3cret"}, true}}) {
        // Stored again on each pass, because Open reads it afresh.
        Store([](TScrnSavSettings& s) { s.SetPassword("s3cret"); });
        const std::string before = IniText();
        bool asked = false;
        QObject scope;
        AnswerPassword(&scope, typed, &asked);
        Open();
        // The question can come after Open returns, so the test polls for it. Cancel closes the
        // window; a correct password keeps it open.
        EXPECT_TRUE(uitest::WaitFor([&] { return asked; }));
        QTest::qWait(20);
        EXPECT_EQ(window->isVisible(), stays);
        EXPECT_TRUE(Control<QCheckBox>("chkPassword")->isChecked());
        // Neither answer writes to the file.
        EXPECT_EQ(IniText(), before);
    }
}

TEST_F(FrmConfigTest, TabWalksTheControlsInOrderAndEscCancels)
{
    Open();
    const std::string before = IniText();
    window->activateWindow();
    // Key clicks only reach the focus widget while the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    Control<QWidget>("butOK")->setFocus();
    QStringList order;
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // Walks up to the window's direct child, so a widget inside a combo box counts under the
        // combo box's name.
        while (focus && focus->parentWidget() != &*window)
            focus = focus->parentWidget();
        order << (focus ? focus->objectName() : QString());
    }
    EXPECT_EQ(order, QStringList({"butCancel", "cboImages", "edtTop", "edtBottom", "cboBackgnd",
                                  "chkPassword", "btnDesigner"}));
    // Esc closes the window the way Cancel does, without writing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(IniText(), before);
}

TEST_F(FrmConfigTest, EnterStoresTheTrimmedMessageAndRefreshesThePreviewWithoutPressingOK)
{
    Open();
    const std::string before = IniText();
    const QImage first = Composition();
    QLineEdit* top = Edit("edtTop");
    top->setFocus();
    top->selectAll();
    QTest::keyClicks(top, "  Hello there  ");
    // Return trims the text into Settings and recomposes the preview at once, while the window
    // stays open and the file stays untouched.
    QTest::keyClick(top, Qt::Key_Return);
    EXPECT_EQ(window->Settings().TopMessage, "Hello there");
    EXPECT_NE(Composition(), first) << "the preview shows the new text";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(IniText(), before);

    // Clicking the preview takes the edit text as it stands, spaces included.
    QTest::mouseClick(Control<QWidget>("pntPreview"), Qt::LeftButton);
    EXPECT_EQ(window->Settings().TopMessage, "  Hello there  ");

    QTest::keyClick(top, Qt::Key_End);
    // OK writes the untrimmed text.
    Click("butOK");
    EXPECT_FALSE(window->isVisible());
    TScrnSavSettings stored;
    stored.Read();
    EXPECT_EQ(stored.TopMessage, "  Hello there  ");
}

TEST_F(FrmConfigTest, TypingStopsAt250CharactersButLongerMessagesStayWhole)
{
    // As long as a text the settings file gives back.
    const std::string stored(256, 'W');
    // 3 characters for C:\, 249 letters and 4 for .txt make 256 characters, more than the 250 that
    // typing allows.
    const std::string file = "C:\\" + std::string(249, 'm') + ".txt";
    Store([&](TScrnSavSettings& s) { s.TopMessage = stored; });
    Open();
    QLineEdit* bottom = Edit("edtBottom");
    bottom->setFocus();
    bottom->selectAll();
    // 260 keys are typed but only 250 characters are kept.
    QTest::keyClicks(bottom, QString(260, 'x'));
    EXPECT_EQ(bottom->text().size(), 250);

    dialogs.answerFile(file);
    Click("btnBottomTxt");
    // A path chosen in the file dialog is taken whole despite the 250-character limit.
    EXPECT_EQ(bottom->text().toStdString(), file);
    Click("butOK");
    TScrnSavSettings written;
    ASSERT_TRUE(written.Read());
    // A stored 256-character message comes back unshortened after OK.
    EXPECT_EQ(written.TopMessage, stored);
    EXPECT_EQ(written.BottomMessage, file);
}

TEST_F(FrmConfigTest, CancelledDialogsChangeNothing)
{
    Open();
    const TScrnSavSettings before = window->Settings();
    // No answers are queued, so each common dialog is cancelled.
    for (const char* button :
         {"btnFontsTop", "btnColorsTop", "btnFontsBottom", "btnColorsBottom", "btnTopTxt"})
        Click(button);
    // Background index 2 opens a colour dialog. After it is cancelled, the box keeps the stored
    // background.
    Choose("cboBackgnd", 2);
    EXPECT_EQ(Box("cboBackgnd")->currentText(), "Background 2");
    // Index 1 of each box opens a selector, which is closed without a choice.
    for (const char* box : {"cboImages", "cboBackgnd"}) {
        QObject scope;
        test::WhenModal(&scope, [](QWidget* selector) { selector->close(); });
        Choose(box, 1);
    }
    // Two font buttons give 2 font requests. The two colour buttons plus background index 2 give 3
    // colour requests, and btnTopTxt gives 1 file request.
    EXPECT_EQ(dialogs.fontRequests().size(), 2u);
    EXPECT_EQ(dialogs.colorRequests().size(), 3u);
    EXPECT_EQ(dialogs.fileRequests().size(), 1u);
    EXPECT_EQ(window->Settings(), before);
    EXPECT_EQ(Box("cboImages")->currentText(), "Dog Running");
    EXPECT_EQ(Box("cboBackgnd")->currentText(), "Background 2");
    EXPECT_EQ(Edit("edtTop")->font().family(), "Arial");
}

TEST_F(FrmConfigTest, TheFontDialogStartsFromTheMessageAndItsAnswerReachesTheEdit)
{
    Open();
    dialogs.answerFont(platform::FontChoice{"DejaVu Serif", 30, false, true, true, false});
    // The dialog opens on the bottom message's current font: Arial, size 42, bold.
    Click("btnFontsBottom");
    ASSERT_EQ(dialogs.fontRequests().size(), 1u);
    EXPECT_EQ(dialogs.fontRequests()[0].font.name, "Arial");
    EXPECT_EQ(dialogs.fontRequests()[0].font.size, 42);
    EXPECT_TRUE(dialogs.fontRequests()[0].font.bold);
    const TScrnSavSettings& s = window->Settings();
    EXPECT_EQ(s.BottomFont, "DejaVu Serif");
    EXPECT_EQ(s.BottomFontSize, 30);
    // The answer arrives as not bold, italic and underlined, and the top font is untouched.
    EXPECT_EQ(std::tuple(s.BottomFontBold, s.BottomFontItalic, s.BottomFontUnderline), std::tuple(0, 1, 1));
    EXPECT_EQ(Edit("edtBottom")->font().family(), "DejaVu Serif");
    EXPECT_TRUE(Edit("edtBottom")->font().italic());
    EXPECT_EQ(s.TopFont, "Arial");
}

TEST_F(FrmConfigTest, PreferencesCopiesTheDialogsValuesBackWithoutRecomposing)
{
    Open();
    const QImage before = Composition();
    // The box goes on and OK keeps it, then off and Cancel drops that.
    for (const auto& [button, sizeBitmaps] : {std::pair{"btnOK", 1}, std::pair{"btnCancel", 1}}) {
        QObject scope;
        test::WhenModal(&scope, [button](QWidget* dialog) {
            auto* box = dialog->findChild<QCheckBox*>("chkSizeBitmaps");
            // Clicked near the left edge at half height, where the tick box is.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
            QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        });
        Click("btnTransitions");
        EXPECT_EQ(window->Settings().SizeBitmap, sizeBitmaps) << button;
    }
    // The values are copied back without recomposing, so the preview stays the same image.
    EXPECT_EQ(Composition(), before);
}

TEST_F(FrmConfigTest, ATextFileOfMessagesComesAfterItsHint)
{
    const struct {
        const char* value;
        bool hint;
        bool dialog;
    } cases[] = {{"0", false, true}, {"1", true, true}, {"x", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        WriteIni(std::string("Show Intro Message=0\nShow Textload=") + c.value + "\n");
        platform::MessageRecorder messages;
        platform::DialogRecorder files;
        files.answerFile("C:\\msgs\\jokes.txt");
        Open();
        QObject scope;
        QString shown;
        test::WhenModal(&scope, [&](QWidget* hint) {
            shown = hint->objectName();
            hint->close();
        });
        Click("btnBottomTxt");
        EXPECT_EQ(shown, c.hint ? "TfrmTextLoad" : "");
        EXPECT_EQ(messages.requests().size(), c.dialog ? 0u : 1u);
        ASSERT_EQ(files.fileRequests().size(), c.dialog ? 1u : 0u);
        if (!c.dialog)
            continue;
        // The text-file dialog offers text files first and every file second.
        EXPECT_EQ(files.fileRequests()[0].filter, "Text files (*.TXT)|*.txt|All files (*.*)|*.*");
        EXPECT_EQ(Edit("edtBottom")->text(), "C:\\msgs\\jokes.txt");
        EXPECT_EQ(window->Settings().BottomMessage, "C:\\msgs\\jokes.txt");
    }
}

TEST_F(FrmConfigTest, AfterTheSoundSelectorEvenCancelSwitchesSoundOn)
{
    // A sound folder that does not exist, stored while sound is off.
    Store([](TScrnSavSettings& s) { s.SoundDirectory = "C:\\no such sounds"; });
    Open();
    ASSERT_EQ(window->Settings().SoundOnOff, 0);
    QObject scope;
    QString shown;
    test::WhenModal(&scope, [&](QWidget* selector) {
        shown = selector->windowTitle();
        selector->close();
    });
    // Closing the selector without a choice still switches sound on and keeps the stored folder.
    Click("btnSound");
    EXPECT_EQ(shown, "Select Sound Directory");
    EXPECT_EQ(window->Settings().SoundOnOff, 1);
    EXPECT_EQ(window->Settings().SoundDirectory, "C:\\no such sounds");
}

TEST_F(FrmConfigTest, TheIntroShowsByItsSwitch)
{
    const struct {
        const char* value;
        bool shown;
        bool conversionError;
    } cases[] = {{"1", true, false}, {"0", false, false}, {"256", false, false}, {"abc", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        WriteIni(std::string("Show Intro Message=") + c.value + "\n");
        platform::MessageRecorder messages;
        QObject scope;
        QString shown;
        test::WhenModal(&scope, [&](QWidget* hint) {
            shown = hint->objectName();
            hint->close();
        });
        Open();
        // Waits long enough for the intro to appear if it is going to.
        QTest::qWait(700);
        EXPECT_EQ(shown, c.shown ? "TfrmTwoWays" : "");
        EXPECT_EQ(messages.requests().size(), c.conversionError ? 1u : 0u);
    }
}

TEST_F(FrmConfigTest, OKWritesTheWholeRecordAsTheSaverReadsItAndCancelWritesNothing)
{
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        WriteIni("Show Intro Message=0\n");
        const std::string before = IniText();
        Open();
        // In the stored record, these buttons give a top position of 2 and a bottom position of 0.
        Click("btnTopRight");
        Click("btnBottomLeft");
        Choose("cboImages", 5);
        // Background index 10 is stored by name as back8.
        Choose("cboBackgnd", 10);
        dialogs.answerColor(platform::ColorChoice{0x123456, {}});
        Click("btnColorsTop");
        Edit("edtBottom")->setText("Bottom line ");
        Click(ok ? "butOK" : "butCancel");
        EXPECT_FALSE(window->isVisible());
        if (!ok) {
            EXPECT_EQ(IniText(), before);
            continue;
        }
        TScrnSavSettings stored;
        ASSERT_TRUE(stored.Read());
        // The file read back must equal the whole Settings record, not just the fields changed
        // above.
        EXPECT_EQ(stored, window->Settings());
        EXPECT_EQ(stored.TopTextPos, 2);
        EXPECT_EQ(stored.BottomTextPos, 0);
        EXPECT_EQ(stored.ImageListNo, 5);
        EXPECT_EQ(stored.FileType, settings::ImageKind::BuiltIn);
        EXPECT_EQ(stored.BackgroundName, "back8");
        // The colour is stored as a decimal number in text.
        EXPECT_EQ(stored.TopFontColor, std::to_string(0x123456));
        // A trailing space typed directly into the edit is kept.
        EXPECT_EQ(stored.BottomMessage, "Bottom line ");
    }
}

TEST_F(FrmConfigTest, AFileFromTheSelectorThatCannotBeLoadedLeavesNone)
{
    for (bool main : {true, false}) {
        SCOPED_TRACE(main ? "main image" : "background");
        const char* box = main ? "cboImages" : "cboBackgnd";
        WriteIni("Show Intro Message=0\n");
        const std::string path = drives.Write("pics/red.bmp", imaging_test::BmpBytes(40, 30, 0xFF0000));
        Store([&](TScrnSavSettings& s) {
            (main ? s.MainImageName : s.BackgroundName) = path;
            (main ? s.FileType : s.BackgroundFileType) = settings::ImageKind::BitmapFile;
            (main ? s.MainSingleFileOrDirectory : s.BKSingleFileOrDirectory) =
                settings::SourceMode::SingleFile;
            (main ? s.ImageListNo : s.BackgroundImageListNo) = 1;
        });
        platform::MessageRecorder messages;
        Open();
        ASSERT_TRUE(messages.requests().empty());
        const QImage withPicture = Composition();
        // Overwrites the picture that loaded at Open with bytes that start like a bitmap but hold
        // none.
        drives.Write("pics/red.bmp", "BM but no picture");
        QObject scope;
        // OK in the selector takes its choice, and loading that now broken file fails.
        test::WhenModal(&scope, [](QWidget* selector) {
            QTest::mouseClick(selector->findChild<QPushButton*>("butOK"), Qt::LeftButton);
        });
        Choose(box, 1);
        EXPECT_EQ(messages.requests().size(), 1u) << "the load reports the file";
        EXPECT_EQ(Box(box)->currentText(), "None");
        const TScrnSavSettings& s = window->Settings();
        EXPECT_EQ(main ? s.FileType : s.BackgroundFileType, settings::ImageKind::None);
        // After the failure, the box, the file type and the list number all fall back to none.
        EXPECT_EQ(main ? s.ImageListNo : s.BackgroundImageListNo, 0);
        const QImage afterFailure = Composition();
        EXPECT_NE(afterFailure, withPicture) << "the preview drops the picture";
        Choose(box, 0);
        // Choosing None afterwards composes the same image as the failure left.
        EXPECT_EQ(Composition(), afterFailure);
    }
}

TEST_F(FrmConfigTest, SolidColourPaintsTheBackgroundBoxAndKeepsTheCustomColours)
{
    Open();
    platform::CustomColors custom{};
    // Slot 3 of the custom colours is written as ColorD with six hex digits.
    custom[3] = 0x00FF00;
    dialogs.answerColor(platform::ColorChoice{0xFFFFFF, custom});
    Choose("cboBackgnd", 2);
    EXPECT_EQ(window->Settings().BackgroundFileType, settings::ImageKind::SolidColor);
    // White, 0xFFFFFF, is stored as the decimal 16777215.
    EXPECT_EQ(window->Settings().BackgroundColor, "16777215");
    EXPECT_EQ(window->Settings().CustomColors[3], "ColorD=00FF00");
    EXPECT_EQ(window->Settings().BackgroundImageListNo, 2);
    const QImage box = Control<QWidget>("pntBackgrnd")->grab().toImage();
    EXPECT_EQ(box.pixel(40, 30), qRgb(255, 255, 255));
}

TEST_F(FrmConfigTest, ALargeBackgroundIsFittedAndASmallOneTiled)
{
    // 400 by 100 is too large and too wide for the box, so it is fitted with margins and the
    // corner stays unpainted.
    const std::string large = drives.Write("pics/large.bmp", imaging_test::BmpBytes(400, 100, 0xFF0000));
    // 10 by 10 is small, so it is tiled over the whole box, corner included.
    const std::string small = drives.Write("pics/small.bmp", imaging_test::BmpBytes(10, 10, 0xFF0000));
    for (const auto& [path, cornerRed] : {std::pair{large, false}, std::pair{small, true}}) {
        Store([&](TScrnSavSettings& s) {
            s.BackgroundName = path;
            s.BackgroundFileType = settings::ImageKind::BitmapFile;
            s.BKSingleFileOrDirectory = settings::SourceMode::SingleFile;
            s.BackgroundImageListNo = 1;
        });
        Open();
        const QImage box = Control<QWidget>("pntBackgrnd")->grab().toImage();
        EXPECT_EQ(box.pixel(0, 0) == qRgb(255, 0, 0), cornerRed) << path;
        // This point lies inside the picture in both cases.
        EXPECT_EQ(box.pixel(44, 36), qRgb(255, 0, 0)) << path;
    }
}

TEST_F(FrmConfigTest, OnADisplayOf256ColoursABitmapBringsItsPaletteAndTheHint)
{
    // Makes the window treat the display as 8 bits per pixel.
    test::ScopedEnv bpp("MIROVANE_DISPLAY_BPP", "8");
    const std::string gif = drives.Write("pics/eight.gif", imaging_test::GifBytes());
    Store([&](TScrnSavSettings& s) {
        s.MainImageName = gif;
        s.FileType = settings::ImageKind::BitmapFile;
        s.MainSingleFileOrDirectory = settings::SourceMode::SingleFile;
        s.ImageListNo = 1;
    });
    Open();
    EXPECT_FALSE(objects->Drawing.MainPalette.empty()) << "the stored picture's palette is taken over";
    QStringList shown;
    QObject scope;
    // Confirms the first modal with OK, then registers itself again for the next one and closes
    // the colour hint. The answer captures itself by reference, so it must outlive both modals.
    std::function<void(QWidget*)> answer = [&](QWidget* modal) {
        shown << modal->objectName();
        if (modal->objectName() == "TfrmHColor") {
            modal->close();
            return;
        }
        QTest::mouseClick(modal->findChild<QPushButton*>("butOK"), Qt::LeftButton);
        test::WhenModal(&scope, answer);
    };
    test::WhenModal(&scope, answer);
    Choose("cboImages", 1);
    EXPECT_TRUE(uitest::WaitFor([&] { return shown.size() == 2; }));
    // The second modal is the 256-colour hint, and the picture keeps its palette afterwards.
    EXPECT_EQ(shown.value(1), "TfrmHColor");
    EXPECT_EQ(window->Settings().FileType, settings::ImageKind::BitmapFile);
    EXPECT_FALSE(objects->Drawing.MainPalette.empty());
}

TEST_F(FrmConfigTest, HandEditedSettingsNeverStopTheWindow)
{
    const std::string longMessage(250, 'W');
    const struct {
        const char* name;
        std::string lines;
        size_t messages;
    } cases[] = {
        {"numbers out of range",
         "Image List No=999\nBackgrnd Image List No=-3\nTop Text Pos=7\nBottom Text Pos=-1\nFile Type=-1\n"
         "Backgrnd File Type=77\nTransSpeed=99\n",
         0},
        {"a huge font and a long message",
         "Top Font Size=2147483647\nBottom Font Size=-40\nu7isd320=" + longMessage + "\n", 0},
        {"a font that is not installed", "Top Font=No Such Font At All\n", 0},
        {"a number that is not one", "Top Font Size=big\n", 1},
        {"a number too large for its field", "Image List No=99999999999\n", 1},
        {"a colour that is not one", "Top Font Color=yellow\nBackgrnd Color=\nBackgrnd File Type=2\n", 0},
        {"a tile the list does not hold", "Backgrnd Image List No=500\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni("Show Intro Message=0\n" + c.lines);
        const std::string before = IniText();
        platform::MessageRecorder messages;
        Open();
        // Only values that are not numbers, or do not fit their field, raise a message.
        // Out-of-range values, huge sizes, unknown fonts and bad colours are taken quietly.
        EXPECT_EQ(messages.requests().size(), c.messages);
        if (c.messages == 1) {
            EXPECT_EQ(messages.requests()[0].caption, "There has been an error.");
        }
        // Return recomposes and each grab paints a box, so the odd values pass through drawing as
        // well as reading.
        Edit("edtTop")->setFocus();
        QTest::keyClick(Edit("edtTop"), Qt::Key_Return);
        Control<QWidget>("pntImage")->grab();
        Control<QWidget>("pntBackgrnd")->grab();
        Control<QWidget>("pntPreview")->grab();
        // Rejecting writes nothing, so the hand-edited file survives unchanged.
        window->reject();
        EXPECT_EQ(IniText(), before);
    }
}

TEST_F(FrmConfigTest, OKAfterAFileReadInPartWritesAWholeRecord)
{
    // One unreadable number cuts the read short, and OK must still write a whole record.
    WriteIni("Show Intro Message=0\nTop Font Size=big\n");
    platform::MessageRecorder messages;
    Open();
    Click("butOK");
    EXPECT_FALSE(window->isVisible());
    TScrnSavSettings stored;
    EXPECT_TRUE(stored.Read());
    // A whole record includes all 16 custom colours.
    EXPECT_EQ(stored.CustomColors.size(), 16u);
}

} // namespace
