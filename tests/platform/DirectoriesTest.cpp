/*
 * Tests how the platform finds its folders. WindowsHostDirectory takes MIROVANE_WINDIR, else
 * XDG_CONFIG_HOME/mirovane, else HOME/.config/mirovane; it drops a trailing slash and creates the
 * folder. SystemDirectory takes MIROVANE_SYSDIR, else lib/mirovane under the folder above the
 * executable's.
 */
#include "platform/Directories.h"
#include "tests/common/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(Directories, WindowsDirectoryFollowsTheVariablesInOrderAndIsCreated)
{
    struct Case {
        std::string windir, xdg, home, expected;
    };
    const Case cases[] = {
        {"win/dir/", "xdg", "home", "win/dir"},
        {"", "xdg", "home", "xdg/mirovane"},
        {"", "", "home", "home/.config/mirovane"},
        // The XDG rules ignore a relative XDG_CONFIG_HOME.
        {"", "relative", "home", "home/.config/mirovane"},
    };
    for (const auto& c : cases) {
        test::TempDir root;
        const auto under = [&](const std::string& name) {
            // Empty values and the relative marker pass unchanged; other names become absolute
            // paths inside the case's temporary root.
            return name.empty() || name == "relative" ? name : (root / name).string();
        };
        test::ScopedEnv windir("MIROVANE_WINDIR", under(c.windir));
        test::ScopedEnv xdg("XDG_CONFIG_HOME", under(c.xdg));
        test::ScopedEnv home("HOME", under(c.home));
        const std::string folder = platform::WindowsHostDirectory();
        EXPECT_EQ(folder, (root / c.expected).string()) << c.expected;
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    }
}

TEST(Directories, SystemDirectoryIsTheVariableElseTheProgramsLibraryFolder)
{
    {
        test::ScopedEnv sysdir("MIROVANE_SYSDIR", "/opt/system/");
        EXPECT_EQ(platform::SystemDirectory(), "/opt/system");
    }
    // An empty variable counts as unset.
    test::ScopedEnv sysdir("MIROVANE_SYSDIR", "");
    const std::filesystem::path expected =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "lib/mirovane");
    EXPECT_EQ(platform::SystemDirectory(), expected.string());
}

} // namespace
