#include "ui/DriveComboBox.h"

#include "platform/DriveTable.h"

#include <QAbstractItemView>

namespace ui {

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent)
{
    // Long home folders would otherwise widen the whole dialog; the open list shows them whole.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(6);
    for (const platform::Drive& drive : platform::DriveList()) {
        const QString root = QString::fromStdString(drive.root);
        addItem(QString("%1:  [%2]").arg(QChar(drive.letter), root), root);
    }
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 8);
}

std::string TDriveComboBox::Root() const
{
    return currentData().toString().toStdString();
}

void TDriveComboBox::SetRoot(const std::string& root)
{
    const int index = findData(QString::fromStdString(root));
    if (index >= 0)
        setCurrentIndex(index);
}

} // namespace ui
