/*
 * Helpers for Windows-style full paths of the form "X:\...", file listing through the platform's
 * translation between Windows and host paths, and list shuffling and sorting. ListFiles translates
 * a Windows directory to the host, enumerates it, and appends each non-directory whose name
 * matches the wildcard mask, written back in Windows form. MatchesMask is a greedy wildcard
 * matcher in which '?' consumes a whole UTF-8 character and letter case is folded for ASCII only.
 */
#include "imaging/FileRoutines.h"

#include "platform/Directories.h"
#include "platform/DriveTable.h"
#include "platform/Random.h"

#include <QString>
#include <algorithm>
#include <filesystem>
#include <utility>

namespace imaging {

namespace {

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Bytes of the UTF-8 character that starts at `text[at]`, so that '?' takes one character.
size_t CharacterLength(const std::string& text, size_t at)
{
    // Continuation bytes have the form 10xxxxxx, so "é", stored as C3 A9, gives a length of 2.
    size_t length = 1;
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

// Wildcard match of a file name against a mask, letter case ignored, backtracking over the
// last '*' only, which suffices because a '*' absorbs any run.
bool MatchesMask(const std::string& name, const std::string& mask)
{
    size_t n = 0, m = 0;
    size_t starMask = std::string::npos, starName = 0;
    while (n < name.size()) {
        // A '*' first matches nothing; the resume points are recorded so that a later mismatch can
        // retry with one more character absorbed.
        if (m < mask.size() && mask[m] == '*') {
            starMask = ++m;
            starName = n;
        } else if (m < mask.size() && mask[m] == '?') {
            n += CharacterLength(name, n);
            ++m;
        } else if (m < mask.size() && AsciiUpper(mask[m]) == AsciiUpper(name[n])) {
            ++n;
            ++m;
        } else if (starMask != std::string::npos) {
            starName += CharacterLength(name, starName);
            n = starName;
            m = starMask;
        } else {
            return false;
        }
    }
    // Stars left at the end of the mask match the empty rest of the name.
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

} // namespace

bool IsFullPath(const std::string& text)
{
    // Only a drive letter, a colon and a backslash count; the part functions below give an empty
    // string for anything else.
    return text.size() >= 3 && text[1] == ':' && text[2] == '\\';
}

std::string FileNamePart(const std::string& path)
{
    if (!IsFullPath(path))
        return {};
    // IsFullPath guarantees a backslash at index 2, so rfind never returns npos here.
    return path.substr(path.rfind('\\') + 1);
}

std::string DirectoryPart(const std::string& path)
{
    if (!IsFullPath(path))
        return {};
    return path.substr(0, path.rfind('\\'));
}

std::string WithBackslash(const std::string& dir)
{
    // A drive root such as "C:\" already ends in a backslash; longer paths get one, so
    // "C:\WINDOWS" becomes "C:\WINDOWS\".
    return dir.size() > 3 ? dir + '\\' : dir;
}

std::string WindowsDirectory()
{
    const auto path = platform::ToWindowsPath(platform::WindowsHostDirectory());
    // Gives an empty string when the host directory has no Windows form.
    return path ? WithBackslash(*path) : std::string();
}

void ListFiles(StringList& list, const std::string& dir, const std::string& mask)
{
    const auto hostDir = platform::ToHostPath(dir);
    if (!hostDir)
        return;
    const std::string prefix = WithBackslash(dir);
    std::error_code error;
    // The error_code forms throw nothing: an error stops the loop and keeps whatever entries were
    // already listed.
    for (std::filesystem::directory_iterator it(*hostDir, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // A host name holding a backslash has no Windows form: it would name another file.
        if (name.find('\\') != std::string::npos || !MatchesMask(name, mask))
            continue;
        std::error_code statError;
        // If the entry's status cannot be read, is_directory returns false, so the entry is
        // listed.
        if (!it->is_directory(statError))
            list.push_back(prefix + name);
    }
}

void ShuffleList(StringList& list)
{
    const int count = static_cast<int>(list.size());
    // Lists of up to two entries are left in their order.
    if (count <= 2)
        return;
    for (int i = 0; i < count; ++i) {
        const int j = platform::Random(count);
        if (j != i)
            std::swap(list[i], list[j]);
    }
}

void SortListIgnoringCase(StringList& list)
{
    // A stable sort keeps names that are equal apart from case in their input order; QString
    // comparison folds letters beyond ASCII as well.
    std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
        return QString::compare(QString::fromStdString(a), QString::fromStdString(b), Qt::CaseInsensitive) <
               0;
    });
}

} // namespace imaging
