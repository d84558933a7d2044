/*
 * Tests the drive table, which maps Windows drive paths to host paths and back using
 * MIROVANE_DRIVES, a list of "letter=root" entries separated by ';'. ToHostPath accepts only
 * absolute drive paths and normalises separators, '.' and '..'. ToWindowsPath chooses the drive
 * whose root is the longest prefix ending at a folder boundary. Without the variable, C: is the
 * home folder and Z: the whole file system.
 */
#include "platform/DriveTable.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

namespace {

using platform::ToHostPath;
using platform::ToWindowsPath;
using Result = std::optional<std::string>;

struct PathCase {
    std::string from;
    Result to;
};

// Two drives nest (E: lies inside D:), and D: is written lower-case with a trailing slash.
constexpr const char* nestedDrives = "C=/home/ann;d=/media/usb/;E=/media/usb/photos;Z=/";

TEST(DriveTable, WindowsPathsMapToHostPaths)
{
    test::ScopedEnv drives("MIROVANE_DRIVES", nestedDrives);
    // '..' stops at the drive root, so C:\..\..\etc\passwd stays under /home/ann; drive-relative,
    // UNC, unmapped and non-letter drives have no host form.
    const PathCase cases[] = {
        {R"(C:\pics\dog.bmp)", "/home/ann/pics/dog.bmp"},
        {"c:/pics/dog.bmp", "/home/ann/pics/dog.bmp"},
        {R"(D:\)", "/media/usb"},
        {"D:", "/media/usb"},
        {R"(d:\a\\b\.\c\)", "/media/usb/a/b/c"},
        {R"(E:\cat.jpg)", "/media/usb/photos/cat.jpg"},
        {R"(C:\..\..\etc\passwd)", "/home/ann/etc/passwd"},
        {R"(C:\pics\..\..\x)", "/home/ann/x"},
        {R"(Z:\etc\hosts)", "/etc/hosts"},
        {R"(Z:\..)", "/"},
        {R"(Q:\x)", std::nullopt},
        {R"(pics\dog.bmp)", std::nullopt},
        {"C:pics", std::nullopt},
        {R"(\\server\share\x)", std::nullopt},
        {R"(1:\x)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [from, to] : cases)
        EXPECT_EQ(ToHostPath(from), to) << from;
}

TEST(DriveTable, HostPathsMapBackThroughTheLongestRoot)
{
    test::ScopedEnv drives("MIROVANE_DRIVES", nestedDrives);
    // /home/annex shares the text /home/ann but not at a folder boundary, so it falls to Z:;
    // /media/usb/photos lies under both D: and E:, and the longer E: root wins.
    const PathCase cases[] = {
        {"/home/ann/pics/dog.bmp", R"(C:\pics\dog.bmp)"},
        {"/home/ann", R"(C:\)"},
        {"/home/ann/", R"(C:\)"},
        {"/home/annex/x", R"(Z:\home\annex\x)"},
        {"/media/usb/photos/cat.jpg", R"(E:\cat.jpg)"},
        {"/media/usb/other", R"(D:\other)"},
        {"/media/usb/photos/../x", R"(D:\x)"},
        {"//etc/./hosts", R"(Z:\etc\hosts)"},
        {"/", R"(Z:\)"},
        {"relative/x", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [from, to] : cases)
        EXPECT_EQ(ToWindowsPath(from), to) << from;
}

TEST(DriveTable, PathsOutsideEveryDriveHaveNoWindowsForm)
{
    test::ScopedEnv drives("MIROVANE_DRIVES", "C=/home/ann");
    EXPECT_EQ(ToWindowsPath("/etc/hosts"), std::nullopt);
    EXPECT_EQ(ToHostPath(R"(Z:\etc\hosts)"), std::nullopt);
}

TEST(DriveTable, MalformedEntriesAreSkipped)
{
    // The entries with a relative root, an empty root, two letters or a digit are skipped, as is
    // the empty entry; E still applies.
    test::ScopedEnv drives("MIROVANE_DRIVES", "C=relative;;XY=/a;D=;E=/data;7=/seven");
    EXPECT_EQ(ToHostPath(R"(C:\x)"), std::nullopt);
    EXPECT_EQ(ToHostPath(R"(D:\x)"), std::nullopt);
    EXPECT_EQ(ToHostPath(R"(E:\x)"), "/data/x");
    EXPECT_EQ(ToWindowsPath("/a/b"), std::nullopt);
}

TEST(DriveTable, AnExistingEntryHasAHostPathOnlyWhenItIsOfTheKindAsked)
{
    test::TempDir dir;
    dir.write("dog.bmp", "BM");
    std::filesystem::create_directory(dir / "pics");
    test::ScopedEnv drives("MIROVANE_DRIVES", "D=" + dir.path().string());
    using platform::EntryKind;
    using platform::ExistingHostPath;
    // Without a kind only files count; EntryKind::Folder asks for a folder instead.
    EXPECT_EQ(ExistingHostPath(R"(D:\dog.bmp)"), (dir / "dog.bmp").string());
    EXPECT_EQ(ExistingHostPath(R"(D:\pics)", EntryKind::Folder), (dir / "pics").string());
    EXPECT_EQ(ExistingHostPath(R"(D:\pics)"), std::nullopt);
    EXPECT_EQ(ExistingHostPath(R"(D:\dog.bmp)", EntryKind::Folder), std::nullopt);
    EXPECT_EQ(ExistingHostPath(R"(D:\cat.bmp)"), std::nullopt);
    EXPECT_EQ(ExistingHostPath(R"(C:\dog.bmp)"), std::nullopt);
    EXPECT_EQ(ExistingHostPath("dog.bmp"), std::nullopt);
}

TEST(DriveTable, DefaultsAreTheHomeFolderAndTheWholeFileSystem)
{
    test::ScopedEnv drives("MIROVANE_DRIVES", "");
    // The trailing slash of HOME is dropped from the C: root.
    test::ScopedEnv home("HOME", "/srv/bob/");
    EXPECT_EQ(ToHostPath(R"(C:\Pictures\a.gif)"), "/srv/bob/Pictures/a.gif");
    EXPECT_EQ(ToHostPath(R"(Z:\usr\share)"), "/usr/share");
    EXPECT_EQ(ToWindowsPath("/srv/bob/Pictures/a.gif"), R"(C:\Pictures\a.gif)");
    EXPECT_EQ(ToWindowsPath("/srv/other"), R"(Z:\srv\other)");
}

} // namespace
