/*
 * Converts between Windows-form paths and host paths through a table of drive letters and host
 * roots, rebuilt from the environment on every call. NormalHostPath keeps the roots in one form,
 * so both directions compare them as plain text. ToHostPath resolves the segments itself, while
 * ToWindowsPath picks the longest root that holds the path.
 */
#include "platform/DriveTable.h"

#include "platform/Directories.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

namespace platform {

namespace {

using Drives = std::map<char, std::string>;

// A host folder in the one form that prefix comparisons rely on: absolute, normalised, and
// without a trailing slash unless it is "/" itself.
std::optional<std::string> NormalHostPath(const std::string& path)
{
    if (path.empty() || path.front() != '/')
        return std::nullopt;
    // For example, "/a/./b/../c/" becomes "/a/c/" here and "/a/c" after the loop.
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

// "C=/home/ann;D=/media/usb"; entries that are not a letter, "=" and an absolute folder are skipped.
Drives ParseDrives(const std::string& text)
{
    Drives drives;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string entry = text.substr(start, end - start);
        // An entry needs at least one character after "=", so "C=" is skipped. A letter given
        // twice keeps its last root, and the letter is upper case either way.
        if (entry.size() > 2 && std::isalpha(static_cast<unsigned char>(entry[0])) && entry[1] == '=') {
            if (auto root = NormalHostPath(entry.substr(2)))
                drives[static_cast<char>(std::toupper(static_cast<unsigned char>(entry[0])))] = *root;
        }
        start = end + 1;
    }
    return drives;
}

Drives CurrentDrives()
{
    // A set, non-empty variable replaces the whole default table, even when none of its entries is
    // usable.
    if (const char* text = std::getenv("MIROVANE_DRIVES"); text && *text)
        return ParseDrives(text);
    Drives drives;
    // A relative or empty home falls back to "/".
    drives['C'] = NormalHostPath(HomeFolder()).value_or("/");
    drives.emplace('Z', "/");
    return drives;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

} // namespace

std::optional<std::string> ToHostPath(const std::string& windowsPath)
{
    // Only "X:" followed by a separator (or nothing, for the root) is a full path; "X:name" is
    // relative to a current folder that this program never has.
    if (windowsPath.size() < 2 || !std::isalpha(static_cast<unsigned char>(windowsPath[0])) ||
        windowsPath[1] != ':' || (windowsPath.size() > 2 && !IsSeparator(windowsPath[2])))
        return std::nullopt;
    const Drives drives = CurrentDrives();
    const auto drive =
        drives.find(static_cast<char>(std::toupper(static_cast<unsigned char>(windowsPath[0]))));
    if (drive == drives.end())
        return std::nullopt;

    // Both separators split the path, empty and "." segments are dropped, and ".." removes the
    // last kept one. With C at /home/ann, "C:\pics\..\..\dog.bmp" gives /home/ann/dog.bmp.
    std::vector<std::string> segments;
    size_t start = 2;
    while (start < windowsPath.size()) {
        size_t end = start;
        while (end < windowsPath.size() && !IsSeparator(windowsPath[end]))
            ++end;
        const std::string segment = windowsPath.substr(start, end - start);
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }

    std::string host = drive->second;
    for (const std::string& segment : segments) {
        // Only a root of "/" already ends in a slash; the check avoids "//".
        if (host.back() != '/')
            host += '/';
        host += segment;
    }
    return host;
}

std::optional<std::string> ToWindowsPath(const std::string& hostPath)
{
    const auto path = NormalHostPath(hostPath);
    if (!path)
        return std::nullopt;
    const Drives drives = CurrentDrives();
    const Drives::value_type* best = nullptr;
    for (const auto& drive : drives) {
        const std::string& root = drive.second;
        // Comparing with the root plus "/" keeps /home/ann from holding /home/annex.
        const bool holds = root == "/" || *path == root || path->compare(0, root.size() + 1, root + "/") == 0;
        // The strict > keeps the earlier letter on a tie. With C at /home/ann and Z at "/",
        // /home/ann/pics/dog.bmp goes to C as "C:\pics\dog.bmp".
        if (holds && (!best || root.size() > best->second.size()))
            best = &drive;
    }
    if (!best)
        return std::nullopt;
    std::string rest = path->substr(best->second.size());
    if (!rest.empty() && rest.front() == '/')
        rest.erase(0, 1);
    for (char& c : rest) {
        if (c == '/')
            c = '\\';
    }
    return std::string(1, best->first) + ":\\" + rest;
}

std::vector<Drive> DriveList()
{
    std::vector<Drive> list;
    for (const auto& [letter, root] : CurrentDrives())
        list.push_back({letter, root});
    return list;
}

std::optional<std::string> ExistingHostPath(const std::string& windowsPath, EntryKind kind)
{
    auto host = ToHostPath(windowsPath);
    std::error_code error;
    if (!host)
        return std::nullopt;
    // A check that fails counts as not existing.
    const bool exists = kind == EntryKind::Folder ? std::filesystem::is_directory(*host, error)
                                                  : std::filesystem::is_regular_file(*host, error);
    return exists ? host : std::nullopt;
}

} // namespace platform
