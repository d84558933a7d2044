#pragma once

#include <QDialog>

class QComboBox;

namespace designer {

// Picks the new position (1 to N) of the current screen of a design of N screens.
class TfrmMove : public QDialog {
    Q_OBJECT
public:
    TfrmMove(int screenCount, int currentScreen, QWidget* parent = nullptr);

    // The chosen position; the current screen's until OK takes another.
    int Position() const { return position_; }

private:
    void butOKClick();

    QComboBox* cboNewPos_;
    int position_;
};

} // namespace designer
