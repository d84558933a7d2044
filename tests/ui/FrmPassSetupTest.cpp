/*
 * Exercises the password dialog in its two modes, setting a password up and verifying one, through
 * modal showings driven by simulated typing and clicks. Set-up mode needs the same text in both
 * boxes and hands back a stored form that is checked through TScrnSavSettings. Verify mode
 * compares one box against the settings' stored password. Every refusal goes through a recorded
 * message box, whose text the tests compare with the constants at the top. Tests that show the
 * dialog several times build a fresh dialog for each showing instead of reusing the fixture's.
 */
#include "ui/FrmPassSetup.h"
#include "platform/MessageBox.h"
#include "settings/ScrnSavSettings.h"
#include "tests/ui/SelectorTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using settings::TScrnSavSettings;
using ui::PasswordExchange;

// The dialog must show these texts verbatim; the tests compare them whole, case and punctuation
// included.
constexpr const char* BothBoxes = "You need to type your password in both edit boxes.";
constexpr const char* Mismatch =
    "the first password entered does not match the second password. Please re-enter your password.";
constexpr const char* TypeIt = "You need to type in your password to gain access to the preferences window.";
constexpr const char* Wrong =
    "The password you typed in is not correct, please type in the correct password.";

class FrmPassSetupTest : public ::testing::Test {
protected:
    QLineEdit* Edit(const char* name) { return dialog.findChild<QLineEdit*>(name); }
    void Type(const char* name, const QString& text)
    {
        Edit(name)->setFocus();
        QTest::keyClicks(Edit(name), text);
    }
    void Click(const char* name) { QTest::mouseClick(dialog.findChild<QPushButton*>(name), Qt::LeftButton); }
    // Every recorded message must carry the caption Password Protection Error and the exclamation
    // icon. The check runs while the texts are gathered, so each call asserts it for all messages
    // recorded so far.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        for (const auto& request : messages.requests()) {
            EXPECT_EQ(request.caption, "Password Protection Error");
            EXPECT_EQ(request.icon, platform::MessageIcon::Exclamation);
            texts.push_back(request.text);
        }
        return texts;
    }

    platform::MessageRecorder messages;
    ui::TfrmPassSetup dialog;
};

// Typing Open Sesame! (12 characters) in both boxes must show 12 bullets (U+2022) and close on
// Return. The handed-back StoredPassword must not contain the plain text, yet must match it
// through PasswordMatches.
TEST_F(FrmPassSetupTest, SetUpHandsBackTheHashOfTwoEqualTextsShownAsBullets)
{
    PasswordExchange exchange = ui::FillPasswordSetup();
    uitest::RunModal(dialog, exchange, [&] {
        EXPECT_EQ(dialog.windowTitle(), "Password Protection");
        EXPECT_TRUE(dialog.findChild<QLabel*>("lblPassword")->text().startsWith("Because of the personal"));
        EXPECT_EQ(uitest::ClippedControls(dialog), "");
        EXPECT_TRUE(uitest::WaitFor([&] { return dialog.focusWidget() == Edit("edtPass1"); }));
        Type("edtPass1", "Open Sesame!");
        Type("edtPass2", "Open Sesame!");
        EXPECT_EQ(Edit("edtPass1")->displayText(), QString(12, QChar(0x2022)));
        QTest::keyClick(Edit("edtPass2"), Qt::Key_Return); // OK is the default button
    });
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(exchange.StoredPassword.find("Sesame"), std::string::npos) << exchange.StoredPassword;
    EXPECT_TRUE(TScrnSavSettings::PasswordMatches(exchange.StoredPassword, "Open Sesame!"));
}

// Uses one fresh dialog and recorder per case. With one box empty, OK shows BothBoxes and leaves
// the boxes as typed. With texts differing only in case, it shows Mismatch and empties both.
// Either way the dialog stays open with focus back in the first box, and Cancel then hands back an
// empty StoredPassword.
TEST_F(FrmPassSetupTest, SetUpRefusesAnEmptyBoxAndTextsThatDifferThenCancelGivesNone)
{
    const struct {
        const char *first, *second, *message;
        bool emptied;
    } cases[] = {
        {"secret", "", BothBoxes, false},
        {"", "secret", BothBoxes, false},
        {"Secret", "secret", Mismatch, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        ui::TfrmPassSetup fresh;
        PasswordExchange exchange = ui::FillPasswordSetup();
        platform::MessageRecorder recorder;
        uitest::RunModal(fresh, exchange, [&] {
            auto* first = fresh.findChild<QLineEdit*>("edtPass1");
            auto* second = fresh.findChild<QLineEdit*>("edtPass2");
            QTest::keyClicks(first, c.first);
            QTest::keyClicks(second, c.second);
            // Focus is moved to the second box before OK, so the later check that focus is back in
            // the first box proves the dialog moved it there.
            second->setFocus();
            QTest::mouseClick(fresh.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
            EXPECT_TRUE(fresh.isVisible());
            EXPECT_EQ(fresh.focusWidget(), first);
            EXPECT_EQ(first->text().isEmpty() && second->text().isEmpty(), c.emptied);
            QTest::mouseClick(fresh.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
        });
        ASSERT_EQ(recorder.requests().size(), 1u);
        EXPECT_EQ(recorder.requests()[0].text, c.message);
        EXPECT_EQ(exchange.StoredPassword, "");
    }
}

// Sixteen letters typed into both boxes verify as their first twelve once copied back into
// settings. Typing NONE stores the NoPassword value and leaves the settings without a password.
TEST_F(FrmPassSetupTest, SetUpKeepsTwelveCharactersAndNoneMeansNoPassword)
{
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"abcdefghijklmnop", "abcdefghijkl"}, {"NONE", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ui::TfrmPassSetup fresh;
        PasswordExchange exchange = ui::FillPasswordSetup();
        uitest::RunModal(fresh, exchange, [&] {
            for (const char* name : {"edtPass1", "edtPass2"})
                QTest::keyClicks(fresh.findChild<QLineEdit*>(name), c.typed);
            QTest::mouseClick(fresh.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        });
        TScrnSavSettings settings;
        ui::CopyBackPasswordSetup(exchange, settings);
        if (c.kept) {
            EXPECT_TRUE(settings.VerifyPassword(c.kept));
        } else {
            EXPECT_EQ(exchange.StoredPassword, settings::NoPassword);
            EXPECT_FALSE(settings.HasPassword());
        }
    }
}

// In verify mode only edtPass1 is shown. OK on an empty box gives TypeIt. Each wrong try, here
// differing by case and by one extra character, gives Wrong, empties the box and refocuses it. The
// dialog stays open until the right text is entered, after which StoredPassword is the settings'
// stored value unchanged.
TEST_F(FrmPassSetupTest, VerifyLetsTheRightPasswordInAfterAnyNumberOfTries)
{
    TScrnSavSettings settings;
    settings.SetPassword("Pa55word");
    PasswordExchange exchange = ui::FillPasswordVerify(settings);
    uitest::RunModal(dialog, exchange, [&] {
        EXPECT_EQ(dialog.findChild<QLabel*>("lblPassword")->text(),
                  "Please type in your preferences password.");
        for (const char* hidden : {"edtPass2", "Label1", "Label2"})
            EXPECT_FALSE(dialog.findChild<QWidget*>(hidden)->isVisible()) << hidden;
        EXPECT_EQ(uitest::ClippedControls(dialog), "");
        Click("btnOK");
        for (const char* wrong : {"pa55word", "Pa55word!"}) {
            Type("edtPass1", wrong);
            Click("btnOK");
            EXPECT_EQ(Edit("edtPass1")->text(), "");
            EXPECT_EQ(dialog.focusWidget(), Edit("edtPass1"));
        }
        EXPECT_TRUE(dialog.isVisible());
        Type("edtPass1", "Pa55word");
        Click("btnOK");
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(Messages(), (std::vector<std::string>{TypeIt, Wrong, Wrong}));
    EXPECT_EQ(exchange.StoredPassword, settings.Password);
}

// Covers all four pairings of mode and way out. Escape sent to the box and Cancel both close the
// dialog with an empty StoredPassword even though text was typed, and no message is raised.
TEST_F(FrmPassSetupTest, CancelAndEscapeGiveNoPasswordInEitherMode)
{
    TScrnSavSettings settings;
    settings.SetPassword("Pa55word");
    for (const bool setup : {true, false}) {
        for (const bool escape : {false, true}) {
            SCOPED_TRACE(std::string(setup ? "set-up" : "verify") + (escape ? ", Esc" : ", Cancel"));
            ui::TfrmPassSetup fresh;
            PasswordExchange exchange = setup ? ui::FillPasswordSetup() : ui::FillPasswordVerify(settings);
            uitest::RunModal(fresh, exchange, [&] {
                QTest::keyClicks(fresh.findChild<QLineEdit*>("edtPass1"), "Pa55word");
                if (escape)
                    QTest::keyClick(fresh.findChild<QLineEdit*>("edtPass1"), Qt::Key_Escape);
                else
                    QTest::mouseClick(fresh.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
                EXPECT_FALSE(fresh.isVisible());
            });
            EXPECT_EQ(exchange.StoredPassword, "");
        }
    }
    EXPECT_TRUE(messages.requests().empty());
}

} // namespace
