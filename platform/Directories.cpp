/*
 * Finds the host folders the program uses, each from an environment variable first and a fallback
 * second. An unset variable counts the same as an empty one, and no result keeps a trailing slash
 * except "/".
 */
#include "platform/Directories.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string WithoutTrailingSlash(std::string path)
{
    // Keeps a lone "/", so the root stays a path.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

std::string HomeFolder()
{
    std::string home = Environment("HOME");
    if (home.empty()) {
        if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
            home = entry->pw_dir;
    }
    return home;
}

std::string WindowsHostDirectory()
{
    std::string folder = Environment("MIROVANE_WINDIR");
    if (folder.empty()) {
        // The XDG rules ignore a relative XDG_CONFIG_HOME.
        const std::string config = Environment("XDG_CONFIG_HOME");
        folder =
            (!config.empty() && config.front() == '/' ? config : HomeFolder() + "/.config") + "/mirovane";
    }
    folder = WithoutTrailingSlash(folder);
    // Failure shows later, when the first file in it cannot be written.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

std::string SystemDirectory()
{
    const std::string folder = Environment("MIROVANE_SYSDIR");
    if (!folder.empty())
        return WithoutTrailingSlash(folder);
    std::error_code error;
    // /proc/self/exe names the running program: for /usr/bin/app the result is /usr/lib/mirovane.
    // An unreadable link gives an empty text.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "";
    return WithoutTrailingSlash((executable.parent_path() / "../lib/mirovane").lexically_normal().string());
}

} // namespace platform
