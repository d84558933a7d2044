/*
 * Keeps an INI file as the list of its lines without line endings, so that setting a key rewrites
 * or inserts a single line and leaves the rest of the file as it was. Load resolves the name and
 * reads the bytes, the constructor splits them, Value and Set locate lines through FindSection and
 * FindKey, and Save writes Text back only after a Set has marked the document changed. A section
 * runs from its header to the next header line, so each lookup scans from the first matching
 * header down to the next one.
 */
#include "platform/ProfileDocument.h"

#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Profile.h"

#include <algorithm>
#include <filesystem>

namespace platform {

namespace {

constexpr std::string_view Blanks = " \t";

// Empty or blank-only text gives an empty view; otherwise both ends lose spaces and tabs, e.g. " a
// b\t" gives "a b".
std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

// Only ASCII letters are folded, so every other byte must match exactly; strings of different
// length never match.
bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

bool HasAny(std::string_view text, std::string_view bytes)
{
    return text.find_first_of(bytes) != std::string_view::npos;
}

// A header without ']' still counts, its name running to the line's end; "  [ Main ] x" gives
// "Main", ignoring the text after ']', and "[]" gives an empty name.
std::optional<std::string_view> SectionName(std::string_view line)
{
    line = Trim(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    const size_t close = line.find(']');
    return Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

bool IsSectionHeader(std::string_view line)
{
    return SectionName(line).has_value();
}

} // namespace

std::optional<ProfileDocument> ProfileDocument::Load(const std::string& fileName)
{
    std::string path = ProfilePath(fileName);
    const std::optional<std::string> content = ReadFileBytes(path);
    if (content)
        return ProfileDocument(std::move(path), *content);
    // Returning none for a file that exists but could not be read, or whose existence could not be
    // checked, keeps a later Save from replacing it with an empty document.
    std::error_code error;
    if (std::filesystem::exists(path, error) || error)
        return std::nullopt;
    return ProfileDocument(std::move(path), "");
}

ProfileDocument::ProfileDocument(std::string path, const std::string& content) : path_(std::move(path))
{
    size_t start = 0;
    // Content ending in LF gives no extra empty line, e.g. "a\r\nb\n" gives "a" and "b"; Text adds
    // the ending back after every line.
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        const bool hasEnd = end != std::string::npos;
        if (!hasEnd)
            end = content.size();
        std::string_view line(content.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            // The ending of the whole document comes from the first line alone; later lines with
            // or without CR are written back with it.
            if (lines_.empty())
                newline_ = "\r\n";
        }
        lines_.emplace_back(line);
        start = hasEnd ? end + 1 : end;
    }
}

std::optional<std::string_view> ProfileDocument::Value(std::string_view section, std::string_view key) const
{
    const auto found = FindKey(section, key);
    if (!found)
        return std::nullopt;
    const std::string_view line = lines_[*found];
    // FindKey returns only lines holding '=', so find never gives npos here.
    std::string_view value = Trim(line.substr(line.find('=') + 1));
    // Quotes go only when both ends carry the same kind: "'x'" gives x, but "'x\"" stays as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

bool ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view value)
{
    // A line break or zero byte would end the line early, and '=' or ']' would be read as
    // part of the line's structure: such names and values cannot be stored faithfully.
    using namespace std::string_view_literals;
    // Every check comes before any change, so a refused call leaves lines_ and changed_ as they
    // were. A key starting with '[' would be read as a header, one starting with ';' as a comment,
    // and blanks at its ends would be trimmed away on lookup.
    if (key.empty() || Trim(key) != key || HasAny(key, "=\r\n\0"sv) || key.front() == '[' ||
        key.front() == ';' || section.empty() || HasAny(section, "]\r\n\0"sv) || HasAny(value, "\r\n\0"sv))
        return false;
    std::string line = std::string(key).append("=").append(value);
    if (const auto found = FindKey(section, key)) {
        // Writing the value already there leaves changed_ clear, so Save then writes nothing.
        if (lines_[*found] != line) {
            lines_[*found] = std::move(line);
            changed_ = true;
        }
        return true;
    }
    changed_ = true;
    if (const auto header = FindSection(section)) {
        // After the section's last line that is not blank, so a blank line before the next
        // section stays where it is.
        size_t insertAt = *header + 1;
        // Example: for "[S]", "a=1", "", "[T]" the scan stops at "[T]" with insertAt 2, putting
        // the key after "a=1" and before the blank line.
        for (size_t i = *header + 1; i < lines_.size() && !IsSectionHeader(lines_[i]); ++i)
            if (!Trim(lines_[i]).empty())
                insertAt = i + 1;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
        return true;
    }
    // A new section goes at the end, behind one blank line unless the last line is blank already.
    if (!lines_.empty() && !Trim(lines_.back()).empty())
        lines_.emplace_back();
    lines_.push_back(std::string("[").append(section).append("]"));
    lines_.push_back(std::move(line));
    return true;
}

bool ProfileDocument::Save()
{
    if (!changed_) {
        // Nothing to write, but a killed writer's leftovers still go.
        RemoveLeftoverTemporaries(path_);
        return true;
    }
    if (ReplaceFileContents(path_, Text()))
        return false;
    changed_ = false;
    return true;
}

std::string ProfileDocument::Text() const
{
    std::string text;
    for (const auto& line : lines_)
        text.append(line).append(newline_);
    return text;
}

std::optional<size_t> ProfileDocument::FindSection(std::string_view section) const
{
    for (size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionName(lines_[i]);
        if (name && SameIgnoringCase(*name, section))
            return i;
    }
    return std::nullopt;
}

std::optional<size_t> ProfileDocument::FindKey(std::string_view section, std::string_view key) const
{
    const auto header = FindSection(section);
    if (!header)
        return std::nullopt;
    // Only lines up to the next header belong to the section; a later section of the same name is
    // never searched.
    for (size_t i = *header + 1; i < lines_.size() && !IsSectionHeader(lines_[i]); ++i) {
        const std::string_view line = lines_[i];
        const size_t equals = line.find('=');
        const std::string_view trimmed = Trim(line);
        // A line holding '=' is never blank, so front() exists; a line starting with ';' is a
        // comment even when it holds '='.
        if (equals == std::string_view::npos || trimmed.front() == ';')
            continue;
        if (SameIgnoringCase(Trim(line.substr(0, equals)), key))
            return i;
    }
    return std::nullopt;
}

} // namespace platform
