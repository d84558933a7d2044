#pragma once

#include "ui/Exchanges.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace ui {

// `TfrmTransitions`, "Screen Saver Preferences": the transition, delay, sound and message-order
// options that the Quick Setup window does not show itself. Created for one showing.
class TfrmTransitions : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTransitions(QWidget* parent = nullptr);

    // Shows the dialog with the values of `exchange` until OK or Cancel. OK writes the dialog's
    // values into `exchange`; Cancel writes nothing.
    void ShowModal(TransitionsExchange& exchange);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    // The fill styles' radio buttons in the order of their stored numbers.
    std::array<QRadioButton*, 3> FillStyleButtons() const;
    void chkTransitionsClick();
    void chkSoundDirClick();
    void scrTransSpeedChange(int position);
    bool edtDelayKeyPress(const QString& typed) const;
    void btnOKClick();
    void btnCancelClick();

    QCheckBox* chkTransitions;
    QLabel* lblDelay1;
    QLabel* lblDelay2;
    QLineEdit* edtDelay;
    QCheckBox* chkSizeBitmaps;
    QCheckBox* chkRandomBacks;
    QCheckBox* chkSoundDir;
    QCheckBox* chkSoundPlayOrder;
    QCheckBox* chkDontLetInter;
    QCheckBox* chkTopText;
    QCheckBox* chkBottomText;
    QLabel* lblTransSpeed;
    QScrollBar* scrTransSpeed;
    QGroupBox* GroupBox1;
    QRadioButton* rdoBlackFill;
    QRadioButton* rdoRandomFill;
    QRadioButton* rdoPaintNextScreen;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    TransitionsExchange* exchange_ = nullptr;
};

} // namespace ui
