#pragma once

#include <QAbstractFileIconProvider>

namespace ui {

// An icon provider for file-system models whose lists show names only: no icons, and "File" or
// "Folder" for a type. The default one looks up every file's type in the MIME database, and the model asks it
// on the window's thread for every file that the background reading brings: a folder of thousands of files
// then stops the window.
class TNoFileIcons : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

} // namespace ui
