#include "ui/NoFileIcons.h"

#include <QFileInfo>
#include <QIcon>

namespace ui {

QIcon TNoFileIcons::icon(IconType) const
{
    return {};
}

QIcon TNoFileIcons::icon(const QFileInfo&) const
{
    return {};
}

// The model takes an entry with no type for one it has not read yet, and never lists it.
QString TNoFileIcons::type(const QFileInfo& info) const
{
    return info.isDir() ? QStringLiteral("Folder") : QStringLiteral("File");
}

} // namespace ui
