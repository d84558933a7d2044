/*
 * Tests the hint windows shown through ShowHint. The first test checks which ways of closing a
 * hint write its "don't show again" switch to the ini file. Others check how the switch's stored
 * value decides whether the hint shows or stops with an error, that a failed write stays silent,
 * and which texts and controls each quick-setup hint carries. Hints shown by ShowHint are driven
 * by the function given to test::WhenModal, which acts on the window while it is open. Hints only
 * inspected are built directly as TfrmHint objects and never shown.
 */
#include "platform/MessageBox.h"
#include "settings/HintKeys.h"
#include "settings/ScrnSavSettings.h"
#include "tests/common/Modal.h"
#include "tests/common/TempDir.h"
#include "ui/FrmHint.h"
#include "ui/HintWindows.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace {

// The settings file name, resolved inside each test's ScopedWindowsDir.
const std::string Ini = settings::IniFileName;

TEST(HintWindow, WritesTheSwitchOnlyWhenTickedByDoneOrTheCloseBox)
{
    // Enter is tested only with the box ticked; the unticked cases use Done and the close box.
    enum class Close { DoneButton, ReturnKey, CloseBox };
    const struct {
        const char* name;
        bool tick;
        Close close;
        // The expected ini after closing: a tick adds "256 Color Check=0" under [Mirovane] next to
        // the existing Top Font line, and no tick leaves the file as it was written.
        const char* ini;
    } cases[] = {
        {"ticked, Done", true, Close::DoneButton, "[Mirovane]\nTop Font=Arial\n256 Color Check=0\n"},
        {"ticked, Enter", true, Close::ReturnKey, "[Mirovane]\nTop Font=Arial\n256 Color Check=0\n"},
        {"ticked, close box", true, Close::CloseBox, "[Mirovane]\nTop Font=Arial\n256 Color Check=0\n"},
        {"unticked, Done", false, Close::DoneButton, "[Mirovane]\nTop Font=Arial\n"},
        {"unticked, close box", false, Close::CloseBox, "[Mirovane]\nTop Font=Arial\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScopedWindowsDir dir;
        dir.write(Ini, "[Mirovane]\nTop Font=Arial\n");
        QObject scope;
        QString shown;
        test::WhenModal(&scope, [&](QWidget* window) {
            shown = window->objectName();
            if (c.tick)
                QTest::mouseClick(window->findChild<QCheckBox*>("chkDontShow"), Qt::LeftButton);
            if (c.close == Close::DoneButton)
                QTest::mouseClick(window->findChild<QPushButton*>("Button1"), Qt::LeftButton);
            else if (c.close == Close::ReturnKey)
                QTest::keyClick(window, Qt::Key_Return);
            else
                window->close();
        });
        // ShowHint returns true for every way of closing, so the caller carries on.
        EXPECT_TRUE(ui::ShowHint(ui::HColorHint()));
        // The object name shows which form ShowHint actually displayed.
        EXPECT_EQ(shown, "TfrmHColor");
        EXPECT_EQ(dir.read(Ini), c.ini);
    }
}

TEST(HintWindow, TheSwitchDecidesWhetherItShows)
{
    // shown and goesOn per stored value: missing, 1 and 257 show the hint; 0 and 256 hide it but
    // still go on. "abc", "" and "1.5" are not integers, so one error message is raised, no window
    // shows, and ShowHint returns false.
    const struct {
        const char* value;
        bool shown;
        bool goesOn;
    } cases[] = {
        {nullptr, true, true}, {"1", true, true},     {"257", true, true}, {"0", false, true},
        {"256", false, true},  {"abc", false, false}, {"", false, false},  {"1.5", false, false},
    };
    for (const auto& c : cases) {
        // A missing value is labelled "(missing)" because c.value is null in that case.
        SCOPED_TRACE(c.value ? c.value : "(missing)");
        test::ScopedWindowsDir dir;
        if (c.value)
            dir.write(Ini, std::string("[Mirovane]\nShow Textload=") + c.value + "\n");
        platform::MessageRecorder messages;
        QObject scope;
        bool shown = false;
        test::WhenModal(&scope, [&](QWidget* window) {
            shown = true;
            window->close();
        });
        // goesOn is false only for the values that fail integer parsing.
        EXPECT_EQ(ui::ShowHint(ui::TextLoadHint()), c.goesOn);
        EXPECT_EQ(shown, c.shown);
        if (c.goesOn) {
            EXPECT_TRUE(messages.requests().empty());
        } else {
            ASSERT_EQ(messages.requests().size(), 1u);
            EXPECT_EQ(messages.requests()[0].text,
                      "'" + std::string(c.value) + "' is not a valid integer value.");
            EXPECT_EQ(messages.requests()[0].caption, "Mirovane");
        }
        // Nothing is written but by the user's tick.
        EXPECT_EQ(std::filesystem::exists(dir / Ini), c.value != nullptr);
    }
}

// The ini is a link into a missing folder, so saving the tick fails. ShowHint still returns true,
// raises no message, and the intro hint stays enabled.
TEST(HintWindow, AFailedWriteIsNotReported)
{
    test::ScopedWindowsDir dir;
    std::filesystem::create_symlink(dir / "missing" / Ini, dir / Ini);
    platform::MessageRecorder messages;
    QObject scope;
    test::WhenModal(&scope, [](QWidget* window) {
        QTest::mouseClick(window->findChild<QCheckBox*>("chkDontShow"), Qt::LeftButton);
        QTest::mouseClick(window->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    });
    EXPECT_TRUE(ui::ShowHint(ui::TwoWaysHint()));
    EXPECT_TRUE(messages.requests().empty());
    EXPECT_TRUE(settings::HintEnabled(settings::HintIntroMessage));
}

TEST(HintWindow, QuickSetupHintsShowTheirTexts)
{
    const struct {
        const ui::THintData& hint;
        const char* caption;
        const char* memo;
        const char* done;
        const char* firstLine;
        const char* lastLine;
        // Number of lines in the memo text after splitting it on '\n'.
        int lines;
    } cases[] = {
        {ui::TwoWaysHint(), "Helpful Hint - Using Mirovane for the first time", "moTwoWars", "Button1",
         " HELP FILE", " screen saver, so please refer to it when you can.", 22},
        {ui::TextLoadHint(), "Helpful Hint - Load Text", "moInstructions", "btnDone",
         "Use Note Pad or any other text editor ", "the font sizes accordingly.", 10},
        {ui::HColorHint(), "Helpful Hint - Systems in 256 Color Mode", "Memo1", "Button1",
         "Your system is currently running in 256 color mode. If you plan to use your",
         "problem, view the Troubleshooting section of the help file.", 6},
        {ui::AddingSoundsHint(), "Helpful Hint", "Memo1", "Button1", " BEFORE YOU USE YOUR OWN SOUND FILES",
         " could result in program hang or system crash. ", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // The window is built but never shown; only its child widgets are inspected.
        ui::TfrmHint window(c.hint);
        EXPECT_EQ(window.windowTitle(), c.caption);
        auto* memo = window.findChild<QTextEdit*>(c.memo);
        ASSERT_TRUE(memo);
        EXPECT_TRUE(memo->isReadOnly());
        const QStringList lines = memo->toPlainText().split('\n');
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines.first(), c.firstLine);
        EXPECT_EQ(lines.last(), c.lastLine);
        auto* chk = window.findChild<QCheckBox*>("chkDontShow");
        ASSERT_TRUE(chk);
        EXPECT_EQ(chk->text(), "Don't Show Again");
        EXPECT_FALSE(chk->isChecked());
        auto* done = window.findChild<QPushButton*>(c.done);
        ASSERT_TRUE(done);
        EXPECT_EQ(done->text(), "Done");
        // Done is the default button, which is why Return closes the hint in the first test.
        EXPECT_TRUE(done->isDefault());
    }
}

TEST(HintWindow, TextLoadShowsTheDecodedExample)
{
    ui::TfrmHint window(ui::TextLoadHint());
    auto* picture = window.findChild<QLabel*>("imgTextLoad");
    ASSERT_TRUE(picture);
    const QPixmap pixmap = picture->pixmap();
    ASSERT_FALSE(pixmap.isNull());
    // The decoded example picture is 200 by 104 pixels.
    EXPECT_EQ(pixmap.size(), QSize(200, 104));
    // A picture of text, not a blank: more than one colour.
    const QImage image = pixmap.toImage();
    std::set<QRgb> colours;
    // Samples every second pixel in both directions, a quarter of the image, which is enough to
    // tell a picture from a single-colour fill.
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 1u);
}

} // namespace
