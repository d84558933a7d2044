/*
 * Runs one password dialog in two shapes, chosen by the exchange's SetupMode: setting a new
 * password in two fields that must match, or checking a typed password against the stored one in a
 * single field. The constructor builds the two-field grid. ShowModal either fills in the setup
 * text or lets FormShow hide the extra widgets and rebuild the layout, then runs the dialog and
 * clears the fields. OK goes to SetupOK or VerifyOK, which refuse bad input with a message and
 * keep the dialog open.
 */
#include "ui/FrmPassSetup.h"

#include "platform/MessageBox.h"
#include "ui/DialogStyle.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {

// setMaxLength stops typing at 12 characters in every field PasswordEdit builds.
constexpr int MaxPasswordLength = 12;

QLineEdit* PasswordEdit(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    edit->setFont(font);
    edit->setMinimumSize(129, 27);
    edit->setMaxLength(MaxPasswordLength);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;")); // the bullet
    return edit;
}

QLabel* WrappedLabel(const char* name, const char* caption)
{
    auto* label = new QLabel(caption);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The widgets are created without a parent and become the dialog's children when the grid below
// takes them.
TfrmPassSetup::TfrmPassSetup(QWidget* parent)
    : QDialog(parent), lblPassword(WrappedLabel("lblPassword", "Please type in your preferences password.")),
      Label1(WrappedLabel("Label1", "New Password")), Label2(WrappedLabel("Label2", "Confirm New Password")),
      edtPass1(PasswordEdit("edtPass1")), edtPass2(PasswordEdit("edtPass2")), btnOK(new QPushButton("OK")),
      btnCancel(new QPushButton("Cancel"))
{
    setObjectName("TfrmPassSetup");
    SetDialogFrame(*this);
    setWindowTitle("Password Protection");
    lblPassword->setAlignment(Qt::AlignCenter);
    lblPassword->setMinimumSize(145, 65);
    Label2->setMinimumSize(73, 33);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel->setObjectName("btnCancel");
    // With auto-default off, Cancel never becomes the default button when it has focus, so Enter
    // keeps pressing OK.
    btnCancel->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(16, 8, 16, 12);
    layout->setHorizontalSpacing(12);
    // Row 0 spans all three columns so the message runs the full width; each field sits between
    // its label and a button.
    layout->addWidget(lblPassword, 0, 0, 1, 3);
    layout->addWidget(Label1, 1, 0);
    layout->addWidget(edtPass1, 1, 1);
    layout->addWidget(btnOK, 1, 2);
    layout->addWidget(Label2, 2, 0);
    layout->addWidget(edtPass2, 2, 1);
    layout->addWidget(btnCancel, 2, 2);

    connect(btnOK, &QPushButton::clicked, this, &TfrmPassSetup::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmPassSetup::btnCancelClick);
}

void TfrmPassSetup::ShowModal(PasswordExchange& exchange)
{
    exchange_ = &exchange;
    // Setup mode keeps the constructor's grid, and verify mode replaces it.
    if (exchange.SetupMode) {
        FormCreate();
        FixClientSize(*this, QSize(314, 154));
    } else {
        FormShow();
    }
    CentreOnScreen(*this);
    platform::ScopedModalOwner owner(this);
    exec();
    // The typed text goes with the dialog's showing.
    edtPass1->clear();
    edtPass2->clear();
    exchange_ = nullptr;
}

void TfrmPassSetup::FormCreate()
{
    // The grid lets the text run from the left edge to the right edge of OK.
    lblPassword->setText("Because of the personal nature of this screen saver, you may want to password "
                         "protect the preferences window. This will keep others from altering your choices "
                         "or adding inappropriate material.");
}

void TfrmPassSetup::FormShow()
{
    // A one-field prompt: the text over the edit, OK and Cancel beside them with Cancel level
    // with the edit's bottom.
    edtPass2->hide();
    Label1->hide();
    Label2->hide();
    // Deleting the layout leaves its widgets as children of the dialog, ready for the new grid.
    // The dialog must have no layout before new QGridLayout(this) can install one.
    delete layout();
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(7);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* prompt = new QGridLayout(this);
    prompt->setContentsMargins(16, 8, 16, 16);
    prompt->setHorizontalSpacing(15);
    prompt->setVerticalSpacing(16);
    prompt->addWidget(lblPassword, 0, 0);
    prompt->addWidget(edtPass1, 1, 0);
    prompt->addLayout(buttons, 0, 1, 2, 1);
    // The text is held to the edit's 129-pixel minimum width so it wraps to that width. The window
    // is then fixed at the grid's natural size.
    lblPassword->setMinimumSize(edtPass1->minimumWidth(), 0);
    lblPassword->setMaximumWidth(edtPass1->minimumWidth());
    edtPass1->setFixedWidth(edtPass1->minimumWidth());
    setFixedSize(sizeHint());
}

void TfrmPassSetup::FormActivate()
{
    edtPass1->setFocus();
}

// WindowActivate arrives each time the dialog becomes the active window, so the first field takes
// focus on every activation; the event still goes on to QDialog.
bool TfrmPassSetup::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TfrmPassSetup::btnOKClick()
{
    if (exchange_->SetupMode)
        SetupOK();
    else
        VerifyOK();
}

void TfrmPassSetup::SetupOK()
{
    // Empty fields are checked before the match, so one message covers either missing field. A
    // mismatch such as "abc" against "abd" clears both fields.
    if (edtPass1->text().isEmpty() || edtPass2->text().isEmpty()) {
        RefuseInput("You need to type your password in both edit boxes.");
        return;
    }
    if (edtPass1->text() != edtPass2->text()) {
        edtPass1->clear();
        edtPass2->clear();
        RefuseInput("the first password entered does not match the second password. Please re-enter your "
                    "password.");
        return;
    }
    // The first field's text is handed on only after both checks pass, and accept ends exec.
    AcceptNewPassword(*exchange_, edtPass1->text().toStdString());
    accept();
}

void TfrmPassSetup::VerifyOK()
{
    if (edtPass1->text().isEmpty()) {
        RefuseInput("You need to type in your password to gain access to the preferences window.");
        return;
    }
    // A wrong password clears the field, and the dialog stays open for another try.
    if (!IsStoredPassword(*exchange_, edtPass1->text().toStdString())) {
        edtPass1->clear();
        RefuseInput("The password you typed in is not correct, please type in the correct password.");
        return;
    }
    accept();
}

void TfrmPassSetup::RefuseInput(const char* message)
{
    platform::ShowMessage({message, "Password Protection Error", platform::MessageIcon::Exclamation,
                           platform::MessageButtons::Ok, this});
    // Focus returns to the first field after the message box closes, whichever field was last in
    // use.
    edtPass1->setFocus();
}

void TfrmPassSetup::btnCancelClick()
{
    // In verify mode, cancelling clears the exchange's StoredPassword; setup mode leaves it as it
    // was.
    if (!exchange_->SetupMode)
        exchange_->StoredPassword.clear();
    QDialog::reject();
}

void TfrmPassSetup::reject()
{
    // Escape and the close box go through the same cancel handling as the Cancel button.
    btnCancelClick();
}

} // namespace ui
