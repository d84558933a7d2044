#include "platform/SingleInstance.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::TSingleInstance;

TEST(SingleInstance, TheFirstHolderKeepsTheMarkerUntilItGoes)
{
    test::TempDir runtime;
    test::ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().string());
    auto first = std::make_unique<TSingleInstance>("Brisklet_RoundAbout");
    EXPECT_FALSE(first->AnotherRuns());
    EXPECT_TRUE(std::filesystem::exists(runtime / "Brisklet_RoundAbout"));
    // Another process sees the marker taken; a different marker is free.
    EXPECT_TRUE(test::InChild([] { return TSingleInstance("Brisklet_RoundAbout").AnotherRuns(); }));
    EXPECT_FALSE(TSingleInstance("Other").AnotherRuns());
    first.reset();
    EXPECT_FALSE(test::InChild([] { return TSingleInstance("Brisklet_RoundAbout").AnotherRuns(); }));
}

TEST(SingleInstance, AMarkerThatCannotBeMadeLeavesThisTheOnlyInstance)
{
    test::TempDir runtime;
    std::filesystem::create_directory(runtime / "Brisklet_RoundAbout");
    test::ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().string());
    const TSingleInstance first("Brisklet_RoundAbout");
    EXPECT_FALSE(first.AnotherRuns());
}

// Without a runtime folder the marker lives in a folder of ours under /tmp, and never in one that
// someone else could have prepared.
TEST(SingleInstance, TheFolderUnderTmpIsUsedOnlyWhenItIsClosedToOthers)
{
    test::ScopedEnv env("XDG_RUNTIME_DIR", "");
    const std::string folder = "/tmp/mirovane-" + std::to_string(getuid());
    struct stat before {};
    const bool existed = stat(folder.c_str(), &before) == 0;
    {
        const TSingleInstance first("SingleInstanceTest");
        EXPECT_FALSE(first.AnotherRuns());
        EXPECT_TRUE(test::InChild([] { return TSingleInstance("SingleInstanceTest").AnotherRuns(); }));
        struct stat info {};
        ASSERT_EQ(stat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        chmod(folder.c_str(), 0777);
        // Opened to others, the folder is not trusted: no marker, so no instance is seen.
        EXPECT_FALSE(test::InChild([] { return TSingleInstance("SingleInstanceTest").AnotherRuns(); }));
        chmod(folder.c_str(), 0700);
    }
    std::filesystem::remove(folder + "/SingleInstanceTest");
    if (!existed)
        std::filesystem::remove(folder);
}

} // namespace
