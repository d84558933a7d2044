/*
 * Builds the dialog that lists positions 1 to N for the design's screens and records the one
 * picked. The current screen is marked in the list instead of offered as a target. `position_`
 * starts at the current screen, so Cancel, Esc or an unchanged choice all report the current
 * position.
 */
#include "designer/FrmMove.h"

#include "ui/DialogStyle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace designer {

TfrmMove::TfrmMove(int screenCount, int currentScreen, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), position_(currentScreen)
{
    setObjectName(QStringLiteral("TfrmMove"));
    setWindowTitle(tr("Move Current Screen to New Position"));
    setFont(ui::DialogFont());

    auto* label = new QLabel(tr("Select the new position you want the current screen to be in:"));
    label->setObjectName(QStringLiteral("Label1"));
    cboNewPos_ = new QComboBox;
    cboNewPos_->setObjectName(QStringLiteral("cboNewPos"));
    // Item index i stands for position i + 1. For example, with 4 screens and current 2 the items
    // read "Move to 1", "Current Screen", "Move to 3", "Move to 4", and index 1 is selected.
    for (int position = 1; position <= screenCount; ++position) {
        cboNewPos_->addItem(position == currentScreen ? tr(" Current Screen to Be Moved")
                                                      : tr(" Move to Screen No. %1").arg(position));
    }
    cboNewPos_->setCurrentIndex(currentScreen - 1);

    auto* butOK = new QPushButton(tr("OK"));
    butOK->setObjectName(QStringLiteral("butOK"));
    butOK->setDefault(true);
    auto* butCancel = new QPushButton(tr("Cancel"));
    butCancel->setObjectName(QStringLiteral("butCancel"));
    connect(butOK, &QPushButton::clicked, this, &TfrmMove::butOKClick);
    // Esc rejects the dialog as Cancel does.
    connect(butCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(butOK);
    buttons->addWidget(butCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->addWidget(label);
    layout->addWidget(cboNewPos_);
    layout->addStretch();
    layout->addLayout(buttons);
    // The size is fixed at 323 by 133 or larger, growing to the layout's minimum when the font or
    // texts need more room.
    setFixedSize(QSize(323, 133).expandedTo(minimumSizeHint()));
    ui::CentreOnScreen(*this);
}

void TfrmMove::butOKClick()
{
    // The index is -1 only when the list is empty (screenCount 0), and then the current position
    // is kept.
    if (cboNewPos_->currentIndex() >= 0)
        position_ = cboNewPos_->currentIndex() + 1;
    accept();
}

} // namespace designer
