#pragma once

#include <string>
#include <vector>

namespace imaging {

// Paths are Windows-form texts ("C:\pics\dog.bmp"); file access goes through the drive table.
using StringList = std::vector<std::string>;

// True for a text of at least 3 characters whose 2nd is ':' and 3rd is '\'. Anything else is a
// built-in resource name.
bool IsFullPath(const std::string& text);

// Everything after the last backslash of a full path; empty for anything else.
std::string FileNamePart(const std::string& path);

// Everything before the last backslash of a full path; empty for anything else.
std::string DirectoryPart(const std::string& path);

// `dir` followed by '\' when it is longer than 3 characters ("C:\" stays as it is).
std::string WithBackslash(const std::string& dir);

// The Windows directory as a Windows-form path ending in '\'; empty when no drive holds it.
std::string WindowsDirectory();

// Appends every entry of `dir` matching `mask` (wildcards '*' and '?', letter case ignored) that
// is not a directory, as WithBackslash(dir) + name, in the order the file system gives them.
// Hidden and read-only files count. Adds nothing for a missing or unmapped directory.
void ListFiles(StringList& list, const std::string& dir, const std::string& mask);

// Random order from the one generator; lists of one or two entries keep their order.
void ShuffleList(StringList& list);

// Alphabetical order, letter case ignored.
void SortListIgnoringCase(StringList& list);

} // namespace imaging
