/*
 * Tests the platform's file, colour and font dialogs, which take and return Windows paths and
 * colours. NameFilters turns a Windows "description|patterns" filter into Qt name filters.
 * CustomColorList and CustomColorsFromList convert the sixteen custom colours to and from stored
 * "ColorX=RRGGBB" strings. DialogRecorder replaces the real dialogs with queued answers. The
 * remaining tests open the real Qt dialogs and drive them through test::WhenModal, which runs a
 * callback on the modal widget once it appears.
 */
#include "platform/CommonDialogs.h"

#include "tests/common/Modal.h"
#include "tests/common/TempDir.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(CommonDialogs, FiltersBecomeQtNameFilters)
{
    const struct {
        const char* filter;
        std::vector<std::string> expected;
    } cases[] = {
        {"Text files (*.TXT)|*.txt|All files (*.*)|*.*",
         {"Text files (*.TXT) (*.txt)", "All files (*.*) (*.*)"}},
        {"Bitmaps|*.BMP;*.GIF;*.JPG", {"Bitmaps (*.BMP *.GIF *.JPG)"}},
        {"Mirovane (*.mrv)|*.mrv|dangling", {"Mirovane (*.mrv) (*.mrv)"}},
        {"", {}},
    };
    // Patterns separated by ';' become space-separated inside parentheses after the description, a
    // trailing description without patterns is dropped, and an empty filter gives none.
    for (const auto& c : cases)
        EXPECT_EQ(NameFilters(c.filter), c.expected) << c.filter;
}

TEST(CommonDialogs, CustomColoursKeepTheStoredForm)
{
    // The stored form of a default colour set supplies sixteen entries to corrupt.
    std::vector<std::string> stored = CustomColorList(CustomColors{});
    stored[0] = "ColorA=0000FF";
    // Hex digits are accepted in either case and written back upper-case.
    stored[1] = "ColorB=12ab3C";
    stored[2] = "ColorC=GGGGGG"; // not hexadecimal
    stored[3] = "ColorD=FFF";    // too short
    stored[4] = "garbage";
    // Entry 5 keeps its default form and reads back as 0; entries 6 to 15 are gone and, like the
    // malformed entries 2 to 4, fall back to white.
    stored.resize(6); // a read that stopped early
    const CustomColors colors = CustomColorsFromList(stored);
    EXPECT_EQ(colors[0], 0x0000FFu);
    EXPECT_EQ(colors[1], 0x12AB3Cu);
    for (size_t i : {2, 3, 4, 6, 15})
        EXPECT_EQ(colors[i], 0xFFFFFFu) << i;
    EXPECT_EQ(colors[5], 0u);
    const std::vector<std::string> written = CustomColorList(colors);
    ASSERT_EQ(written.size(), 16u);
    EXPECT_EQ(written[0], "ColorA=0000FF");
    EXPECT_EQ(written[1], "ColorB=12AB3C");
    EXPECT_EQ(written[15], "ColorP=FFFFFF");
}

TEST(CommonDialogs, TheRecorderAnswersInOrderAndCancelsTheRest)
{
    DialogRecorder recorder;
    // Answers are used in order per dialog kind; the Save dialog and the font dialog find none
    // left and come back cancelled.
    recorder.answerFile("C:\\notes.txt");
    recorder.answerColor(ColorChoice{0x123456, {}});
    EXPECT_EQ(ShowFileDialog({.title = "Open", .filter = "All files (*.*)|*.*"}), "C:\\notes.txt");
    EXPECT_EQ(ShowFileDialog({.kind = FileDialogKind::Save, .title = "Save As"}), std::nullopt);
    EXPECT_EQ(ShowColorDialog({})->color, 0x123456u);
    EXPECT_FALSE(ShowFontDialog({}));
    // Every request is logged, answered or not, so its options can be checked.
    ASSERT_EQ(recorder.fileRequests().size(), 2u);
    EXPECT_EQ(recorder.fileRequests()[1].kind, FileDialogKind::Save);
    EXPECT_EQ(recorder.fileRequests()[1].title, "Save As");
    EXPECT_EQ(recorder.fontRequests().size(), 1u);
}

TEST(CommonDialogs, OpenDialogStartsInTheFolderAndGivesAWindowsPath)
{
    QObject scope;
    test::TempDir drive;
    drive.write("notes.txt", "one\n");
    drive.write("picture.bmp", "");
    const test::ScopedEnv drives("MIROVANE_DRIVES", "C=" + drive.path().string());
    QStringList filters;
    test::WhenModal(&scope, [&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        ASSERT_TRUE(dialog);
        filters = dialog->nameFilters();
        // The test types the name into the child named fileNameEdit and presses Return to accept.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(name);
        QTest::keyClicks(name, "notes.txt");
        QTest::keyClick(name, Qt::Key_Return);
    });
    const auto chosen = ShowFileDialog(
        {.title = "Open", .filter = "Text files (*.TXT)|*.txt|All files (*.*)|*.*", .initialFolder = "C:\\"});
    EXPECT_EQ(chosen, "C:\\notes.txt");
    EXPECT_EQ(filters, QStringList({"Text files (*.TXT) (*.txt)", "All files (*.*) (*.*)"}));
}

TEST(CommonDialogs, ColourDialogCarriesTheSixteenCustomColours)
{
    QObject scope;
    CustomColors custom;
    // Custom colours are 0x00BBGGRR, so 0x0000FF must show as red and 0xFF0000 as blue.
    custom.fill(0xFFFFFF);
    custom[0] = 0x0000FF;  // red
    custom[15] = 0xFF0000; // blue
    QColor shownFirst, shownLast;
    test::WhenModal(&scope, [&](QWidget* widget) {
        auto* dialog = qobject_cast<QColorDialog*>(widget);
        ASSERT_TRUE(dialog);
        shownFirst = QColorDialog::customColor(0);
        shownLast = QColorDialog::customColor(15);
        dialog->setCurrentColor(QColor(0x10, 0x20, 0x30));
        // A custom colour changed inside the dialog comes back in BBGGRR order: 0x40, 0x50, 0x60
        // becomes 0x605040.
        QColorDialog::setCustomColor(1, QColor(0x40, 0x50, 0x60));
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    const auto chosen = ShowColorDialog({.color = std::nullopt, .customColors = custom});
    EXPECT_EQ(shownFirst, QColor(Qt::red));
    EXPECT_EQ(shownLast, QColor(Qt::blue));
    ASSERT_TRUE(chosen);
    // The current colour 0x10, 0x20, 0x30 is returned as 0x302010.
    EXPECT_EQ(chosen->color, 0x302010u);
    EXPECT_EQ(chosen->customColors[0], 0x0000FFu);
    EXPECT_EQ(chosen->customColors[1], 0x605040u);

    // Escape cancels, giving no result even with an initial colour.
    test::WhenModal(&scope, [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_FALSE(ShowColorDialog({.color = 0x00FFFF, .customColors = custom}));
}

TEST(CommonDialogs, FontDialogHasNoEffectsAndKeepsThem)
{
    QObject scope;
    bool effectsShown = true;
    test::WhenModal(&scope, [&](QWidget* widget) {
        auto* dialog = qobject_cast<QFontDialog*>(widget);
        ASSERT_TRUE(dialog);
        effectsShown = false;
        // Effects count as shown only if a visible group box holds check boxes.
        for (QGroupBox* group : dialog->findChildren<QGroupBox*>())
            effectsShown =
                effectsShown || (group->isVisible() && !group->findChildren<QCheckBox*>().isEmpty());
        QFont font = dialog->currentFont();
        font.setPointSize(20);
        dialog->setCurrentFont(font);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    // The fields are name, size, bold, italic, underline and strikeout, as the checks on chosen
    // show; underline and strikeout survive although the dialog hides effects.
    const auto chosen = ShowFontDialog({{"Liberation Sans", 30, true, false, true, false}});
    EXPECT_FALSE(effectsShown);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, "Liberation Sans");
    EXPECT_EQ(chosen->size, 20);
    EXPECT_TRUE(chosen->bold);
    EXPECT_FALSE(chosen->italic);
    EXPECT_TRUE(chosen->underline);
    EXPECT_FALSE(chosen->strikeout);
}

TEST(CommonDialogs, FontDialogKeepsASubstitutedFontUnlessAnotherIsPicked)
{
    QObject scope;
    QFont shown;
    test::WhenModal(&scope, [&](QWidget* widget) {
        // Accepting unchanged returns the original name, size and styles, even when the dialog
        // showed a substitute family.
        shown = qobject_cast<QFontDialog*>(widget)->currentFont();
        QTest::keyClick(widget, Qt::Key_Return);
    });
    const auto kept = ShowFontDialog({{"Arial", 42, true, true}});
    // The dialog shows the family standing in for the name, in the font's own styles.
    EXPECT_TRUE(shown.bold());
    EXPECT_TRUE(shown.italic());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->name, "Arial");
    EXPECT_EQ(kept->size, 42);
    EXPECT_TRUE(kept->bold);
    EXPECT_TRUE(kept->italic);

    test::WhenModal(&scope, [](QWidget* widget) {
        auto* dialog = qobject_cast<QFontDialog*>(widget);
        dialog->setCurrentFont(QFont("DejaVu Serif", 42));
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    // Picking another family replaces the name.
    const auto picked = ShowFontDialog({{"Arial", 42, true}});
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->name, "DejaVu Serif");
}

} // namespace
