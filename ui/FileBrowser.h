#pragma once

#include <QObject>
#include <string>

class QWidget;

namespace ui {

class TDirectoryListBox;
class TDriveComboBox;
class TFileListBox;
class TFilterComboBox;

// The drive list, directory tree, file list and file-type list of a selector, linked as one:
// a drive shows its tree, a folder of the tree its files, a file type its mask. The widgets are
// children of `parent`, which lays them out. Paths given and returned are Windows-form paths.
class TFileBrowser : public QObject {
    Q_OBJECT
public:
    TFileBrowser(QWidget* parent, const std::string& mask, const std::string& filter);

    TDriveComboBox* DriveComboBox1;
    TDirectoryListBox* DirectoryListBox1;
    TFileListBox* FileListBox1;
    TFilterComboBox* FilterComboBox1;

    // Moves all three lists to an existing folder, or to an existing file's folder with the
    // file selected; a path that no drive holds or that does not exist changes nothing.
    void ShowDirectory(const std::string& directory);
    void ShowFile(const std::string& file);

    // The file list's folder and its selected file (empty when none is).
    std::string Directory() const;
    std::string FileName() const;
    int Count() const;

private:
    void DriveComboBox1Change();
    void DirectoryListBox1Change(const QString& directory);
    void ShowHostDirectory(const std::string& directory);
    void FollowVanishedDirectory();
};

} // namespace ui
