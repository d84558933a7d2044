/*
 * Tests the Windows-style path helpers, the Windows directory lookup and the file lister, which
 * reach host folders through the MIROVANE_DRIVES letter table. It also tests the list shuffle
 * under fixed random seeds. The listing tests share a fixture that maps D: to a temporary folder
 * of files with mixed case, attributes and host-only names.
 */
#include "imaging/FileRoutines.h"

#include "platform/Random.h"
#include "tests/common/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace imaging {
namespace {

// Only a drive letter, a colon and a backslash make a full path; bare drives, drive-relative
// names, UNC names and forward slashes do not.
TEST(FileRoutines, FullPathsAreDriveColonBackslashOnly)
{
    const struct {
        const char* text;
        bool full;
    } cases[] = {
        {"C:\\", true},
        {"d:\\pics", true},
        {"C:", false},
        {"C:file.bmp", false},
        {"\\\\server\\share", false},
        {"pics\\dog.bmp", false},
        {"C:/pics", false},
        {"dogrun", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsFullPath(c.text), c.full) << c.text;
}

TEST(FileRoutines, PathParts)
{
    const struct {
        const char* path;
        const char* name;
        const char* directory;
    } cases[] = {
        {"C:\\pics\\dog.bmp", "dog.bmp", "C:\\pics"},
        {"C:\\dog.bmp", "dog.bmp", "C:"},
        {"C:\\", "", "C:"},
        {"dogrun", "", ""},
        {"pics\\dog.bmp", "", ""},
    };
    // Paths that are not full give empty parts, and a drive root's directory is the drive itself
    // without its backslash.
    for (const auto& c : cases) {
        EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(DirectoryPart(c.path), c.directory) << c.path;
    }
}

TEST(FileRoutines, WithBackslashLeavesDriveRootsAlone)
{
    EXPECT_EQ(WithBackslash("C:\\"), "C:\\");
    EXPECT_EQ(WithBackslash("C:\\pics"), "C:\\pics\\");
    // Only a drive root is left as it is; a path already ending in a backslash still gets another.
    EXPECT_EQ(WithBackslash("C:\\pics\\"), "C:\\pics\\\\");
    EXPECT_EQ(WithBackslash(""), "");
}

TEST(FileRoutines, WindowsDirectoryIsSeenThroughTheDriveTable)
{
    test::TempDir root;
    std::filesystem::create_directories(root / "windows");
    test::ScopedEnv windows("MIROVANE_WINDIR", (root / "windows").string());
    {
        test::ScopedEnv drives("MIROVANE_DRIVES", "W=" + root.path().string());
        EXPECT_EQ(WindowsDirectory(), "W:\\windows\\");
    }
    test::ScopedEnv drives("MIROVANE_DRIVES", "W=" + (root / "elsewhere").string());
    EXPECT_EQ(WindowsDirectory(), "");
}

class ListFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // "sub\\deep.bmp" becomes one host file with a backslash in its name, while
        // "folder/inner.bmp" lands in a subfolder.
        for (const char* name : {"a.bmp", "B.BMP", ".hidden.bmp", "locked.bmp", "c.jpg", "d.jpeg",
                                 "notes.txt", "x.bmpx", "sub\\deep.bmp", "folder/inner.bmp"})
            folder.write(name, "x");
        std::filesystem::create_directories(folder / "dir.bmp");
        std::filesystem::permissions(folder / "locked.bmp", std::filesystem::perms::owner_read);
    }

    // Sorted, because the file system's order is its own.
    StringList List(const std::string& dir, const std::string& mask)
    {
        StringList list;
        ListFiles(list, dir, mask);
        std::sort(list.begin(), list.end());
        return list;
    }

    test::TempDir folder;
    test::ScopedEnv drives{"MIROVANE_DRIVES", "D=" + folder.path().string()};
};

TEST_F(ListFilesTest, ListsMatchingFilesOfAnyAttributeButNoFolders)
{
    // Masks match regardless of case, and hidden and owner-read-only files are listed, while the
    // folder dir.bmp and x.bmpx are not; the expected order is plain byte order after sorting.
    EXPECT_EQ(List("D:\\", "*.bmp"),
              (StringList{"D:\\.hidden.bmp", "D:\\B.BMP", "D:\\a.bmp", "D:\\locked.bmp"}));
    EXPECT_EQ(List("D:\\", "*.jpg"), StringList{"D:\\c.jpg"});
    EXPECT_EQ(List("D:\\", "?.j*g"), (StringList{"D:\\c.jpg", "D:\\d.jpeg"}));
    EXPECT_EQ(List("D:\\folder", "*.BMP"), StringList{"D:\\folder\\inner.bmp"});
}

TEST_F(ListFilesTest, SkipsHostNamesThatHaveNoWindowsForm)
{
    EXPECT_EQ(List("D:\\", "*deep.bmp"), StringList{});
}

TEST_F(ListFilesTest, AppendsAndAddsNothingForMissingFolders)
{
    // Each call appends; a missing folder, an unmapped drive and a mask with no match add nothing
    // and keep what is there.
    StringList list{"kept"};
    ListFiles(list, "D:\\folder", "*.bmp");
    ListFiles(list, "D:\\nowhere", "*.bmp");
    ListFiles(list, "Q:\\unmapped", "*.bmp");
    ListFiles(list, "D:\\", "*.wav");
    EXPECT_EQ(list, (StringList{"kept", "D:\\folder\\inner.bmp"}));
}

TEST(ShuffleList, ShortListsKeepTheirOrder)
{
    // Over 50 seeds, lists of one or two entries never move.
    for (uint64_t seed = 0; seed < 50; ++seed) {
        platform::RandSeed(seed);
        StringList two{"first", "second"};
        ShuffleList(two);
        EXPECT_EQ(two, (StringList{"first", "second"}));
        StringList one{"only"};
        ShuffleList(one);
        EXPECT_EQ(one, StringList{"only"});
    }
}

TEST(ShuffleList, LongerListsAreRandomPermutations)
{
    const StringList original{"a", "b", "c", "d", "e"};
    std::set<std::string> firsts;
    std::set<StringList> orders;
    for (uint64_t seed = 0; seed < 200; ++seed) {
        platform::RandSeed(seed);
        StringList list = original;
        ShuffleList(list);
        EXPECT_TRUE(std::is_permutation(list.begin(), list.end(), original.begin()));
        firsts.insert(list.front());
        orders.insert(list);
    }
    // Across 200 seeds every entry comes first at least once, and more than 50 of the 120 possible
    // orders appear.
    EXPECT_EQ(firsts.size(), original.size());
    EXPECT_GT(orders.size(), 50u);
}

} // namespace
} // namespace imaging
