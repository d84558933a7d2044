/*
 * Tests ReplaceFileContents, which writes a file's new contents in place of its old ones. The
 * cases check several things. Symbolic links, whether absolute, relative, chained or dangling,
 * stay in place while the file they lead to is replaced. Permission bits survive, and a new file
 * follows the umask. Failures leave the folder unchanged. Leftover temporary files of dead writers
 * are removed. Each case uses its own TempDir, so no state passes between cases. A returned
 * std::error_code that tests false means success.
 */
#include "platform/AtomicFile.h"

#include "tests/common/TempDir.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::ReplaceFileContents;
using test::FilesIn;
using Names = std::vector<std::string>;

// Keeps only the setuid, setgid, sticky and rwx bits so the result compares with a chmod mode; if
// stat fails, the zero-initialised info yields 0.
mode_t ModeOf(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(AtomicFile, ReplacesTheFileALinkNamesAndKeepsTheLink)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // link, what it points at
        bool realExists;
    };
    // REAL stands for the absolute path of real/doc.real, resolved per case because each TempDir
    // root differs; the relative target climbs out of links to reach the same file.
    const Case cases[] = {
        {"no link", {}, true},
        {"absolute", {{"doc", "REAL"}}, true},
        {"relative", {{"doc", "../real/doc.real"}}, true},
        {"chain", {{"doc", "hop"}, {"hop", "REAL"}}, true},
        {"dangling", {{"doc", "REAL"}}, false},
    };
    for (const Case& c : cases) {
        test::TempDir root;
        fs::create_directories(root / "links");
        fs::create_directories(root / "real");
        const fs::path real = root / "real/doc.real";
        // In the dangling case the target does not exist yet, so the replacement must create it
        // through the link.
        if (c.realExists)
            root.write("real/doc.real", "old contents");
        for (const auto& [link, target] : c.links)
            fs::create_symlink(target == "REAL" ? real.string() : target, root / "links" / link);
        // With no links the real file is written directly; otherwise the call goes through
        // links/doc, the head of any chain.
        const fs::path path = c.links.empty() ? real : root / "links/doc";

        EXPECT_FALSE(ReplaceFileContents(path.string(), "new")) << c.name;
        EXPECT_EQ(root.read("real/doc.real"), "new") << c.name;
        for (const auto& [link, target] : c.links)
            EXPECT_TRUE(fs::is_symlink(root / "links" / link)) << c.name;
        // Only doc.real may remain in real, so no temporary file is left beside the target.
        EXPECT_EQ(FilesIn(root / "real"), Names{"doc.real"}) << c.name;
    }
}

TEST(AtomicFile, KeepsThePermissionBits)
{
    // These modes include group and world bits that a umask of 022 would clear, so a match shows
    // the old mode is carried over.
    for (const mode_t mode : {0600, 0640, 0755, 0666}) {
        test::TempDir dir;
        dir.write("doc", "old");
        chmod((dir / "doc").c_str(), mode);
        ASSERT_FALSE(ReplaceFileContents((dir / "doc").string(), "new"));
        EXPECT_EQ(ModeOf(dir / "doc"), mode);
        EXPECT_EQ(dir.read("doc"), "new");
    }
    test::TempDir dir;
    // For a file that did not exist, 0666 under umask 027 gives 0640; the old mask is restored
    // before asserting so a failure cannot leak it into later tests.
    const mode_t oldMask = umask(027);
    const std::error_code error = ReplaceFileContents((dir / "fresh").string(), "new");
    umask(oldMask);
    ASSERT_FALSE(error);
    EXPECT_EQ(ModeOf(dir / "fresh"), 0640u);
}

TEST(AtomicFile, FailsWithoutTouchingAnything)
{
    test::TempDir dir;
    dir.write("doc", "old");
    // loop points at itself, so resolving it fails with too many symbolic link levels.
    fs::create_symlink("loop", dir / "loop");
    fs::create_directories(dir / "folder");
    EXPECT_EQ(ReplaceFileContents((dir / "loop").string(), "new"), std::errc::too_many_symbolic_link_levels);
    EXPECT_EQ(ReplaceFileContents((dir / "missing/doc").string(), "new"),
              std::errc::no_such_file_or_directory);
    EXPECT_EQ(ReplaceFileContents((dir / "folder").string(), "new"), std::errc::is_a_directory);
    // The failed calls created nothing, not even a temporary file, so only the three prepared
    // entries remain.
    EXPECT_EQ(FilesIn(dir.path()), (Names{"doc", "folder", "loop"}));
    EXPECT_EQ(dir.read("doc"), "old");
}

// A killed writer can leave its temporary file only once it is named; the next replacement
// removes it, but never one that a live writer holds, nor a file of the user's.
TEST(AtomicFile, RemovesTheTemporaryFilesOfDeadWriters)
{
    test::TempDir dir;
    dir.write("doc.ini", "old");
    // These must survive: a live writer's temporary, a name without the .tmp suffix, one whose
    // middle part is longer than the six characters of Dead01, and a dead writer's file for
    // another document.
    const Names kept = {".doc.ini.Live01.tmp", ".doc.ini.backup", ".doc.ini.toolong.tmp",
                        ".other.ini.Dead01.tmp"};
    for (const auto& name : kept)
        dir.write(name, "x");
    dir.write(".doc.ini.Dead01.tmp", "x");
    dir.write(".doc.ini.Dead02.tmp", "x");
    // An exclusive flock marks this file as held by a live writer; the descriptor stays open until
    // after the replacement so the lock is held throughout.
    const int live = open((dir / ".doc.ini.Live01.tmp").c_str(), O_RDONLY);
    ASSERT_EQ(flock(live, LOCK_EX), 0);

    ASSERT_FALSE(ReplaceFileContents((dir / "doc.ini").string(), "new"));
    close(live);
    Names expected = kept;
    expected.push_back("doc.ini");
    // FilesIn is compared with a sorted list, so it is expected to return names in sorted order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(dir.path()), expected);
    EXPECT_EQ(dir.read("doc.ini"), "new");
}

} // namespace
