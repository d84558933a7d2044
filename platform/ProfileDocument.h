#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One INI file in memory: read once, changed key by key with the rules of the profile functions,
// written back in one atomic replacement, so a reader or a crash sees all the changes or none.
// Lines are kept as they are, so the file changes nowhere but in the lines that are set. A line
// ends at LF, a CR before it belongs to the line ending; a line is never parsed beyond finding a
// section header "[name]" or the key before the first '='. Section and key match without regard
// to case.
class ProfileDocument {
public:
    // The file as the profile functions resolve `fileName`; a missing file gives an empty
    // document. None when the file exists but cannot be read.
    static std::optional<ProfileDocument> Load(const std::string& fileName);

    // The value of the first occurrence of the key in the first section of that name, without
    // the blanks around it and one pair of surrounding quotes; none when the key is missing.
    std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;

    // Sets the value, keeping every other line and their order; creates the section or key when
    // missing. False, with the document unchanged, when a line could not hold it: a line break or
    // zero byte anywhere, '=' in the key or ']' in the section.
    bool Set(std::string_view section, std::string_view key, std::string_view value);

    // Replaces the file with the document in one atomic step; writes nothing when nothing
    // changed. False when the file could not be replaced; it is then as it was.
    bool Save();

private:
    ProfileDocument(std::string path, const std::string& content);

    std::string Text() const;
    std::optional<size_t> FindSection(std::string_view section) const;
    std::optional<size_t> FindKey(std::string_view section, std::string_view key) const;

    std::string path_;
    std::vector<std::string> lines_;
    std::string newline_ = "\n";
    bool changed_ = false;
};

} // namespace platform
