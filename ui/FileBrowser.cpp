/*
 * Ties a drive list, folder tree, file list and file-type list together. A drive choice resets the
 * tree's root, the file list follows the tree's folder, and a file type sets the file list's mask.
 * Callers hand in and get back Windows-form paths; the browser turns them into host paths for the
 * widgets and back again on the way out. Whenever the file list's contents change, the browser
 * checks that its folder still exists, and if not, moves every list up to the nearest folder that
 * does.
 */
#include "ui/FileBrowser.h"

#include "platform/DriveTable.h"
#include "ui/DirectoryListBox.h"
#include "ui/DriveComboBox.h"
#include "ui/FileListBox.h"
#include "ui/FilterComboBox.h"

#include <QTimer>
#include <filesystem>

namespace ui {

namespace {

// An empty host path, or one that no drive maps to, gives an empty string rather than a path.
std::string WindowsForm(const std::string& hostPath)
{
    return hostPath.empty() ? std::string() : platform::ToWindowsPath(hostPath).value_or(std::string());
}

} // namespace

TFileBrowser::TFileBrowser(QWidget* parent, const std::string& mask, const std::string& filter)
    : QObject(parent), DriveComboBox1(new TDriveComboBox(parent)),
      DirectoryListBox1(new TDirectoryListBox(parent)), FileListBox1(new TFileListBox(parent)),
      FilterComboBox1(new TFilterComboBox(filter, parent))
{
    DriveComboBox1->setObjectName("DriveComboBox1");
    DirectoryListBox1->setObjectName("DirectoryListBox1");
    FileListBox1->setObjectName("FileListBox1");
    FilterComboBox1->setObjectName("FilterComboBox1");
    FileListBox1->SetMask(mask);
    connect(DriveComboBox1, &TDriveComboBox::activated, this, &TFileBrowser::DriveComboBox1Change);
    connect(DirectoryListBox1, &TDirectoryListBox::directoryChanged, this,
            &TFileBrowser::DirectoryListBox1Change);
    connect(FilterComboBox1, &TFilterComboBox::maskChanged, this,
            [this](const QString& mask) { FileListBox1->SetMask(mask.toStdString()); });
    connect(FileListBox1, &TFileListBox::contentsChanged, this, &TFileBrowser::FollowVanishedDirectory);
    // The lists start at drive C: when the table has it, as the program's own folder would be.
    const std::string start = platform::ToHostPath("C:\\").value_or(DriveComboBox1->Root());
    // The change handler is called by hand so that the tree and file list start on the chosen
    // drive, not only after the user picks one.
    DriveComboBox1->SetRoot(start);
    DriveComboBox1Change();
}

void TFileBrowser::DriveComboBox1Change()
{
    DirectoryListBox1->SetRoot(DriveComboBox1->Root());
    // The tree's root is set first, so the file list takes the folder the tree now shows.
    FileListBox1->SetDirectory(DirectoryListBox1->Directory());
}

void TFileBrowser::DirectoryListBox1Change(const QString& directory)
{
    FileListBox1->SetDirectory(directory.toStdString());
}

void TFileBrowser::ShowDirectory(const std::string& directory)
{
    // Only an existing folder is followed; a file path or an unknown or missing path leaves all
    // lists where they are.
    if (auto host = platform::ExistingHostPath(directory, platform::EntryKind::Folder))
        ShowHostDirectory(*host);
}

void TFileBrowser::ShowFile(const std::string& file)
{
    const auto host = platform::ExistingHostPath(file);
    if (!host)
        return;
    // The folder is shown first so that the file is a child of the list's root; SelectFile then
    // picks it now or once the background reading lists it.
    ShowHostDirectory(std::filesystem::path(*host).parent_path().string());
    FileListBox1->SelectFile(*host);
}

void TFileBrowser::ShowHostDirectory(const std::string& directory)
{
    const std::string windows = WindowsForm(directory);
    if (windows.empty())
        return;
    // The first three characters are the drive root, e.g. "D:\Games\x" gives "D:\"; a root with no
    // host form falls back to "/".
    const std::string root = platform::ToHostPath(windows.substr(0, 3)).value_or("/");
    // Only a change of drive resets the drive list and the tree's root.
    if (root != DriveComboBox1->Root()) {
        DriveComboBox1->SetRoot(root);
        DirectoryListBox1->SetRoot(root);
    }
    DirectoryListBox1->SetDirectory(directory);
    FileListBox1->SetDirectory(directory);
}

// A folder deleted while it is shown: the lists move up to the nearest folder that still exists.
void TFileBrowser::FollowVanishedDirectory()
{
    std::error_code error;
    std::filesystem::path directory = FileListBox1->Directory();
    if (directory.empty() || std::filesystem::is_directory(directory, error))
        return;
    // Climbs one level at a time until a folder exists or only the root is left, e.g. a deleted
    // /data/a/b whose /data/a also went ends at /data.
    while (directory.has_relative_path() && !std::filesystem::is_directory(directory, error))
        directory = directory.parent_path();
    // The move waits for the event loop, so the file list is not pointed elsewhere from inside its
    // own contentsChanged emission; the path is captured by value.
    QTimer::singleShot(0, this, [this, directory] { ShowHostDirectory(directory.string()); });
}

std::string TFileBrowser::Directory() const
{
    return WindowsForm(FileListBox1->Directory());
}

std::string TFileBrowser::FileName() const
{
    return WindowsForm(FileListBox1->FileName());
}

int TFileBrowser::Count() const
{
    return FileListBox1->Count();
}

} // namespace ui
