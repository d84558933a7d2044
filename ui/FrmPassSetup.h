#pragma once

#include "ui/Exchanges.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

// `TfrmPassSetup`, "Password Protection": asks for a new preferences password twice (set-up
// mode) or for the stored one (verify mode). The text typed never leaves the dialog: set-up
// hands back its stored form, verify checks against the stored form. Created for one showing.
class TfrmPassSetup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPassSetup(QWidget* parent = nullptr);

    // Shows the dialog in the mode of `exchange` until the password is accepted or Cancel.
    // Set-up: OK with two equal texts puts the stored form of the new password into the
    // exchange; Cancel leaves it empty. Verify: the right password leaves the exchange as it is;
    // Cancel empties it.
    void ShowModal(PasswordExchange& exchange);

    // Esc counts as Cancel, so that it never passes the verify prompt.
    void reject() override;

protected:
    bool event(QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormActivate();
    void btnOKClick();
    void btnCancelClick();
    void SetupOK();
    void VerifyOK();
    // Shows an input error and puts the focus back into the first edit.
    void RefuseInput(const char* message);

    QLabel* lblPassword;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* edtPass1;
    QLineEdit* edtPass2;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    PasswordExchange* exchange_ = nullptr;
};

} // namespace ui
