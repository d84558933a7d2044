#pragma once

#include "ui/FilesOnlyFilter.h"
#include "ui/KeepInView.h"
#include "ui/NoFileIcons.h"

#include <QFileSystemModel>
#include <QFileSystemWatcher>
#include <QListView>
#include <string>

namespace ui {

// The files of one folder that match a mask, read in the background so that a folder of many
// files never stops the window; hidden files are left out. Paths are host paths.
class TFileListBox : public QListView {
    Q_OBJECT
public:
    explicit TFileListBox(QWidget* parent = nullptr);

    // Masks separated by semicolons ("*.bmp;*.gif"); letter case is ignored.
    void SetMask(const std::string& mask);
    void SetDirectory(const std::string& directory);
    std::string Directory() const { return directory_.toStdString(); }
    // Selects a file of the directory, also one not listed yet, without counting as the user's
    // click.
    void SelectFile(const std::string& file);
    // The selected file, or the one waiting to be; empty when none is.
    std::string FileName() const;
    // The files listed; at least 1 when the folder holds a matching file not listed yet.
    int Count() const;

signals:
    // The user selected a file, by mouse or keyboard.
    void fileClicked();
    // Files came, went, or the directory changed or vanished.
    void contentsChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UserSelected();
    void SelectPendingFile();
    void KeepRoot();

    TNoFileIcons icons_;
    QFileSystemModel model_;
    TFilesOnlyFilter filter_;
    TKeepInView* keepInView_;
    // The model notices files that go, not its own folder going.
    QFileSystemWatcher watcher_;
    QString directory_;
    QString pendingFile_;
};

} // namespace ui
