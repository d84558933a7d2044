#pragma once

#include "ui/DriveRootFilter.h"
#include "ui/KeepInView.h"
#include "ui/NoFileIcons.h"

#include <QFileSystemModel>
#include <QTreeView>
#include <string>

namespace ui {

// The folders of one drive as a tree, read in the background; hidden folders are left out.
// Paths are host paths.
class TDirectoryListBox : public QTreeView {
    Q_OBJECT
public:
    explicit TDirectoryListBox(QWidget* parent = nullptr);

    // Shows the tree of the drive whose root folder is `root`, with the root chosen.
    void SetRoot(const std::string& root);
    // Chooses `directory`, a folder under the root, and opens it.
    void SetDirectory(const std::string& directory);
    std::string Directory() const;

signals:
    void directoryChanged(const QString& directory);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The folder the user moved to, if any.
    void Choose();
    void KeepDirectory();

    TNoFileIcons icons_;
    QFileSystemModel model_;
    TDriveRootFilter filter_;
    TKeepInView* keepInView_;
    QString root_;
    QString directory_;
};

} // namespace ui
