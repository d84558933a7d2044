/*
 * Drives the four linked browser controls through their public calls and simulated key presses and
 * clicks, then checks what each control lists and what Directory and FileName report. Each test
 * first builds files under the fake drives of uitest::Drives, acts on one control, and polls the
 * others with WaitFor, because the lists fill in the background. Directory and FileName give
 * Windows-form paths with an upper-case drive letter and backslashes. The directory list box's own
 * Directory gives the host path instead.
 */
#include "ui/FileBrowser.h"
#include "tests/ui/SelectorTestSupport.h"
#include "ui/DirectoryListBox.h"
#include "ui/DriveComboBox.h"
#include "ui/FileListBox.h"
#include "ui/FilterComboBox.h"

#include <QTest>
#include <QVBoxLayout>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using uitest::ClickEntry;
using uitest::Names;
using uitest::PressKey;
using uitest::WaitFor;

// Three filters, each a description and its masks separated by '|', with the masks inside one
// filter joined by ';'. Index 0 is the image filter, 1 is the JPG filter and 2 takes every file;
// the masks test picks them by these indexes.
constexpr const char* Filter = "Images|*.BMP;*.JPG;*.JPEG|JPG files (*.jpg)|*.jpg;*.jpeg|All files (*.*)|*.*";

// The four linked controls in a window of their own, shown offscreen.
class FileBrowserTest : public ::testing::Test {
protected:
    // The browser starts on the masks of the first filter. All four controls go into one vertical
    // layout so each is shown with a real size, which the visualRect checks later measure against.
    FileBrowserTest() : browser(&window, "*.BMP;*.JPG;*.JPEG", Filter)
    {
        // The layout is parented to the window, so the window owns and deletes it.
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* control :
             std::initializer_list<QWidget*>{browser.DriveComboBox1, browser.DirectoryListBox1,
                                             browser.FileListBox1, browser.FilterComboBox1})
            layout->addWidget(control);
        // A fixed size gives each list the same number of visible rows on every run, and the
        // in-sight checks depend on that.
        window.resize(300, 500);
        window.show();
    }

    // Polls until the file list holds exactly these names in this order and returns WaitFor's
    // result. Polling is needed because the list is refilled in the background after each change.
    bool ListsFiles(const QStringList& names)
    {
        return WaitFor([&] { return Names(*browser.FileListBox1) == names; });
    }

    // Members are built in declaration order, so the window exists before the browser is given its
    // address. They are destroyed in reverse, so the browser goes before the window.
    uitest::Drives drives;
    QWidget window;
    ui::TFileBrowser browser;
};

// Shows that each drive's label ends with its host root in brackets and that the browser starts on
// C.
TEST_F(FileBrowserTest, DrivesShowTheirFoldersAndChoosingOneShowsItsTree)
{
    drives.Write("c.bmp", "x");
    std::filesystem::create_directories(drives.d() / "music");
    ASSERT_EQ(browser.DriveComboBox1->count(), 2);
    EXPECT_EQ(browser.DriveComboBox1->itemText(0).toStdString(), "C:  [" + drives.c().string() + "]");
    EXPECT_EQ(browser.DriveComboBox1->itemText(1).toStdString(), "D:  [" + drives.d().string() + "]");
    EXPECT_EQ(browser.Directory(), "C:\\");
    EXPECT_TRUE(ListsFiles({"c.bmp"}));

    // One Down key moves the drive box from index 0 to index 1, which is D.
    PressKey(*browser.DriveComboBox1, Qt::Key_Down);
    EXPECT_EQ(browser.Directory(), "D:\\");
    // D holds only the music folder, so its file list is empty.
    EXPECT_TRUE(ListsFiles({}));
    EXPECT_TRUE(WaitFor([&] { return Names(*browser.DirectoryListBox1) == QStringList{"d"}; }));
    ASSERT_TRUE(ClickEntry(*browser.DirectoryListBox1, "music"));
    EXPECT_EQ(browser.Directory(), "D:\\music");
}

// Hidden entries here are the ones whose names start with a dot.
TEST_F(FileBrowserTest, MasksIgnoreLetterCaseAndHiddenFilesAndFoldersNeverShow)
{
    // Of these names, .secret.jpg never shows, and notes.txt shows only under the filter that
    // takes every file.
    for (const char* name : {"DOG.JPG", "cat.jpeg", "Pic.Bmp", ".secret.jpg", "notes.txt"})
        drives.Write(std::string("pics/") + name, "x");
    // A folder whose name matches a mask must not appear among the files, so album.jpg is absent
    // from every case below.
    drives.Folder("pics/album.jpg");
    drives.Folder("pics/.hidden");
    browser.ShowDirectory("C:\\pics");

    struct Case {
        int filter;
        QStringList names;
    };
    // Expected names are sorted without regard to case. For filter 2 that order is cat.jpeg,
    // DOG.JPG, notes.txt, Pic.Bmp. Filter 1 keeps only the .jpg and .jpeg masks, so Pic.Bmp drops
    // out.
    for (const Case& c : {Case{0, {"cat.jpeg", "DOG.JPG", "Pic.Bmp"}}, Case{1, {"cat.jpeg", "DOG.JPG"}},
                          Case{2, {"cat.jpeg", "DOG.JPG", "notes.txt", "Pic.Bmp"}}}) {
        // Presses Down or Up as many times as the gap between the current index and the wanted
        // one. The cases run 0, 1, 2, so this is zero presses first and then one Down each time.
        PressKey(*browser.FilterComboBox1,
                 c.filter > browser.FilterComboBox1->currentIndex() ? Qt::Key_Down : Qt::Key_Up,
                 std::abs(c.filter - browser.FilterComboBox1->currentIndex()));
        // On failure, prints the filter index and the names actually listed.
        EXPECT_TRUE(ListsFiles(c.names))
            << c.filter << ": " << Names(*browser.FileListBox1).join(",").toStdString();
    }
    // The top level holds only the C entry, and the current folder (pics) has exactly one child
    // row.
    EXPECT_TRUE(WaitFor([&] {
        return Names(*browser.DirectoryListBox1) == QStringList{"c"} &&
               browser.DirectoryListBox1->model()->rowCount(browser.DirectoryListBox1->currentIndex()) == 1;
    })) << "only album.jpg is a visible folder of pics";
}

TEST_F(FileBrowserTest, ClickedFoldersAndFilesComeBackInWindowsForm)
{
    drives.Write("pics/summer/beach.jpg", "x");
    // Clicking a folder in the tree moves the browser to it. The next click needs summer to be
    // listed under pics, which ClickEntry's result asserts.
    ASSERT_TRUE(ClickEntry(*browser.DirectoryListBox1, "pics"));
    EXPECT_EQ(browser.Directory(), "C:\\pics");
    ASSERT_TRUE(ClickEntry(*browser.DirectoryListBox1, "summer"));
    // Clicking a file sets FileName to its full Windows path.
    ASSERT_TRUE(ClickEntry(*browser.FileListBox1, "beach.jpg"));
    EXPECT_EQ(browser.Directory(), "C:\\pics\\summer");
    EXPECT_EQ(browser.FileName(), "C:\\pics\\summer\\beach.jpg");

    // A file handed in moves all three lists, also across drives.
    std::filesystem::create_directories(drives.d() / "x");
    {
        // The temporary stream closes the file at the end of this statement, before ShowFile looks
        // for it.
        std::ofstream(drives.d() / "x" / "y.bmp") << "x";
    }
    // The drive letter is given in lower case. FileName still comes back with D: in upper case,
    // and the drive box moves to index 1.
    browser.ShowFile("d:\\x\\y.bmp");
    EXPECT_EQ(browser.DriveComboBox1->currentIndex(), 1);
    EXPECT_EQ(browser.FileName(), "D:\\x\\y.bmp");
    // The directory list box reports the host path rather than the Windows form.
    EXPECT_EQ(browser.DirectoryListBox1->Directory(), (drives.d() / "x").string());

    // Paths that do not exist, or that no drive holds, change nothing.
    for (const char* path : {"D:\\x\\missing.bmp", "Q:\\y.bmp", "y.bmp", ""})
        browser.ShowFile(path);
    // A missing folder leaves the browser where it was, just as the missing files, unknown drive,
    // bare name and empty string above do.
    browser.ShowDirectory("C:\\missing");
    EXPECT_EQ(browser.FileName(), "D:\\x\\y.bmp");
}

// The lists are read in the background after the file is handed in: folders and files that sort
// before it come later and must not push the chosen folder and file out of sight.
TEST_F(FileBrowserTest, AHandedInFileStaysChosenAndInSightWhileItsDriveIsRead)
{
    // folder100 to folder159 all sort before zz, so they are read in ahead of the folder that is
    // handed in.
    for (int i = 0; i < 60; ++i)
        drives.Folder("folder" + std::to_string(100 + i));
    // a100.bmp to a299.bmp sort before zz.bmp, so the chosen file ends up last of 201 rows.
    for (int i = 0; i < 200; ++i)
        drives.Write("zz/pics/a" + std::to_string(100 + i) + ".bmp", "x");
    drives.Write("zz/pics/zz.bmp", "x");
    browser.ShowFile("C:\\zz\\pics\\zz.bmp");

    ui::TDirectoryListBox& tree = *browser.DirectoryListBox1;
    ui::TFileListBox& files = *browser.FileListBox1;
    ASSERT_TRUE(WaitFor([&] {
        const QModelIndex drive = tree.model()->index(0, 0, tree.rootIndex());
        // 61 is the 60 folders plus zz under the drive entry, and 201 is the 200 files plus
        // zz.bmp. Only after both counts are reached has everything been read.
        return tree.model()->rowCount(drive) == 61 && Names(files).size() == 201;
    }));
    // Gives any late insertion or scrolling time to happen before the positions are checked.
    QTest::qWait(200);
    const QModelIndex folder = tree.currentIndex();
    ASSERT_EQ(folder.data().toString(), "pics");
    EXPECT_EQ(folder.parent().data().toString(), "zz");
    // Every ancestor of the chosen folder must be expanded, or it could not be seen.
    for (QModelIndex open = folder.parent(); open.isValid(); open = open.parent())
        EXPECT_TRUE(tree.isExpanded(open)) << open.data().toString().toStdString();
    // A visual rectangle inside the viewport means the row is actually on screen, not just
    // selected.
    EXPECT_TRUE(tree.viewport()->rect().contains(tree.visualRect(folder)));
    EXPECT_EQ(files.currentIndex().data().toString(), "zz.bmp");
    EXPECT_TRUE(files.viewport()->rect().contains(files.visualRect(files.currentIndex())));
    EXPECT_EQ(browser.FileName(), "C:\\zz\\pics\\zz.bmp");
}

TEST_F(FileBrowserTest, AFolderDeletedWhileShownMovesTheListsUp)
{
    drives.Write("pics/old/a.bmp", "x");
    browser.ShowDirectory("C:\\pics\\old");
    ASSERT_TRUE(ListsFiles({"a.bmp"}));
    // The folder on screen is deleted underneath the browser while it is showing it.
    std::filesystem::remove_all(drives.c() / "pics" / "old");
    // The browser steps up to the nearest folder that still exists, and FileName is cleared
    // because its file is gone.
    EXPECT_TRUE(WaitFor([&] { return browser.Directory() == "C:\\pics"; })) << browser.Directory();
    EXPECT_TRUE(ListsFiles({}));
    EXPECT_EQ(browser.FileName(), "");
}

} // namespace
