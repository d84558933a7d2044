/*
 * Builds the file-type list from a bar-separated filter, showing each description and keeping its
 * mask as item data, which Mask returns and the user's choice emits.
 */
#include "ui/FilterComboBox.h"

#include <QAbstractItemView>

namespace ui {

TFilterComboBox::TFilterComboBox(const std::string& filter, QWidget* parent) : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const QStringList parts = QString::fromStdString(filter).split('|');
    // An odd last part has no mask and is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        addItem(parts[i], parts[i + 1]);
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 8);
    connect(this, &QComboBox::activated, this, [this] { emit maskChanged(currentData().toString()); });
}

std::string TFilterComboBox::Mask() const
{
    return currentData().toString().toStdString();
}

QSize TFilterComboBox::minimumSizeHint() const
{
    return sizeHint();
}

} // namespace ui
