/*
 * Checks the dialog that picks a new position for the current screen: its list of positions, which
 * entry starts selected, and what Position() reports after each way of closing it. Each modal case
 * arms test::WhenModal with an action and then calls exec, which returns once that action has
 * closed the dialog.
 */
#include "designer/FrmMove.h"

#include "tests/common/Modal.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Collects the combo's item texts in list order, so a whole list can be compared in one assertion.
QStringList Entries(const QComboBox& combo)
{
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i)
        entries << combo.itemText(i);
    return entries;
}

TEST(FrmMove, ListsThePositionsWithTheCurrentOneSelected)
{
    designer::TfrmMove dialog(5, 3);
    EXPECT_EQ(dialog.windowTitle(), "Move Current Screen to New Position");
    auto* combo = dialog.findChild<QComboBox*>("cboNewPos");
    ASSERT_TRUE(combo);
    EXPECT_EQ(Entries(*combo),
              QStringList({" Move to Screen No. 1", " Move to Screen No. 2", " Current Screen to Be Moved",
                           " Move to Screen No. 4", " Move to Screen No. 5"}));
    // The current screen is 3 of 5, so the zero-based index 2 starts selected.
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_GE(dialog.width(), 323);
    EXPECT_GE(dialog.height(), 133);
}

TEST(FrmMove, GivesThePositionChosenWithOK)
{
    using Act = std::function<void(QWidget*)>;
    const auto click = [](const char* button) {
        return [button](QWidget* dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        };
    };
    // Builds an action that presses one key in the position combo and then runs the follow-up
    // action, for example Home and then a click on OK.
    const auto choose = [](Qt::Key key, Act then) {
        return [key, then](QWidget* dialog) {
            QTest::keyClick(dialog->findChild<QComboBox*>("cboNewPos"), key);
            then(dialog);
        };
    };
    const struct {
        const char* name;
        Act act;
        int position;
    } cases[] = {
        {"OK unchanged", click("butOK"), 3},
        {"first, OK", choose(Qt::Key_Home, click("butOK")), 1},
        {"last, OK", choose(Qt::Key_End, click("butOK")), 5},
        {"next, Enter", choose(Qt::Key_Down, [](QWidget* d) { QTest::keyClick(d, Qt::Key_Return); }), 4},
        {"first, Cancel", choose(Qt::Key_Home, click("butCancel")), 3},
        {"first, Esc", choose(Qt::Key_Home, [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        designer::TfrmMove dialog(5, 3);
        QObject scope;
        test::WhenModal(&scope, c.act);
        dialog.exec();
        // Cancel and Esc leave the position at the current screen, 3, as does OK with the
        // selection unchanged; Down from index 2 selects position 4.
        EXPECT_EQ(dialog.Position(), c.position);
    }
}

TEST(FrmMove, OneScreenHasOnlyItself)
{
    designer::TfrmMove dialog(1, 1);
    EXPECT_EQ(Entries(*dialog.findChild<QComboBox*>("cboNewPos")),
              QStringList({" Current Screen to Be Moved"}));
}

} // namespace
