/*
 * Opens each hint window, the general ones and the designer's, and checks that its size, text box,
 * labels and buttons leave every text fully visible, and that its optional title and rule match
 * its hint data. A second test pins the settings keys of three hints and one text line of a
 * designer hint.
 */
#include "designer/DesignerHints.h"
#include "ui/FrmHint.h"
#include "ui/HintWindows.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollBar>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Every hint window, Quick Setup's and the Screen Designer's alike, shows its texts whole with
// the fonts this system substitutes, at no less than its given size.
TEST(HintLayout, EveryHintShowsItsTextsWhole)
{
    const ui::THintData* hints[] = {&ui::TwoWaysHint(),       &ui::TextLoadHint(),
                                    &ui::HColorHint(),        &ui::AddingSoundsHint(),
                                    &designer::UsingSDHint(), &designer::RunningDesignerHint()};
    for (const ui::THintData* hint : hints) {
        SCOPED_TRACE(hint->name);
        ui::TfrmHint window(*hint);
        // Showing the window lets the layout run, so widths and size hints are measured as they
        // will appear on screen.
        window.show();
        EXPECT_EQ(window.objectName(), hint->name);
        EXPECT_GE(window.width(), hint->clientSize.width());
        EXPECT_GE(window.height(), hint->clientSize.height());
        auto* memo = window.findChild<QTextEdit*>(hint->memoName);
        ASSERT_TRUE(memo);
        // An ideal document width no larger than the viewport means no line of the text needs
        // horizontal scrolling.
        EXPECT_LE(memo->document()->idealWidth(), memo->viewport()->width());
        if (!hint->scrollBar) {
            // Without a scroll bar the whole text must fit vertically, which shows as a vertical
            // scroll range of zero.
            EXPECT_EQ(memo->verticalScrollBar()->maximum(), 0);
        }
        for (QWidget* control : window.findChildren<QWidget*>()) {
            if (qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control)) {
                EXPECT_GE(control->width(), control->sizeHint().width())
                    << control->objectName().toStdString();
                EXPECT_GE(control->height(), control->sizeHint().height())
                    << control->objectName().toStdString();
            }
        }
        if (hint->title) {
            auto* title = window.findChild<QLabel*>("Label1");
            ASSERT_TRUE(title);
            EXPECT_EQ(title->text(), hint->title);
            EXPECT_EQ(title->font().pixelSize(), hint->titleHeight);
            EXPECT_TRUE(title->font().bold());
        }
        // The Panel1 widget exists exactly when the hint asks for a rule.
        EXPECT_EQ(window.findChild<QWidget*>("Panel1") != nullptr, hint->rule);
    }
}

TEST(HintLayout, DesignerHintsNameTheirSwitches)
{
    EXPECT_STREQ(designer::UsingSDHint().switchKey, "Show Screen Designer Message");
    EXPECT_STREQ(designer::RunningDesignerHint().switchKey, "Show Screen Designer Run");
    EXPECT_STREQ(ui::AddingSoundsHint().switchKey, "Show Download Sound");
    // The third line is kept exactly, leading and trailing spaces included.
    EXPECT_EQ(designer::RunningDesignerHint().lines[2],
              " other. Just click on the \"Screen Designer On\" check box to turn it off. If ");
}

} // namespace
