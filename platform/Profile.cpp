#include "platform/Profile.h"

#include "platform/Directories.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view Blanks = " \t";

std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The lines of an INI file, kept as they are so that a write changes nothing but its own line.
// A line ends at LF; a CR before it belongs to the line ending. Lines are never parsed beyond
// finding a section header "[name]" or the key before the first '='.
class IniText {
public:
    explicit IniText(const std::string& content)
    {
        size_t start = 0;
        while (start < content.size()) {
            size_t end = content.find('\n', start);
            const bool hasEnd = end != std::string::npos;
            if (!hasEnd)
                end = content.size();
            std::string_view line(content.data() + start, end - start);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
                if (lines_.empty())
                    newline_ = "\r\n";
            }
            lines_.emplace_back(line);
            start = hasEnd ? end + 1 : end;
        }
    }

    // The value of the first occurrence of the key in the first section of that name.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const
    {
        const auto found = FindKey(section, key);
        if (!found)
            return std::nullopt;
        const std::string_view line = lines_[*found];
        std::string_view value = Trim(line.substr(line.find('=') + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }

    void Set(std::string_view section, std::string_view key, std::string_view value)
    {
        std::string line = std::string(key) + "=" + std::string(value);
        if (const auto found = FindKey(section, key)) {
            lines_[*found] = std::move(line);
            return;
        }
        if (const auto header = FindSection(section)) {
            // After the section's last line that is not blank, so a blank line before the next
            // section stays where it is.
            size_t insertAt = *header + 1;
            for (size_t i = *header + 1; i < lines_.size() && !IsSectionHeader(lines_[i]); ++i)
                if (!Trim(lines_[i]).empty())
                    insertAt = i + 1;
            lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
            return;
        }
        if (!lines_.empty() && !Trim(lines_.back()).empty())
            lines_.emplace_back();
        lines_.push_back(std::string("[").append(section).append("]"));
        lines_.push_back(std::move(line));
    }

    std::string Text() const
    {
        std::string text;
        for (const auto& line : lines_)
            text += line + newline_;
        return text;
    }

private:
    static std::optional<std::string_view> SectionName(std::string_view line)
    {
        line = Trim(line);
        if (line.empty() || line.front() != '[')
            return std::nullopt;
        const size_t close = line.find(']');
        return Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }

    static bool IsSectionHeader(std::string_view line) { return SectionName(line).has_value(); }

    std::optional<size_t> FindSection(std::string_view section) const
    {
        for (size_t i = 0; i < lines_.size(); ++i) {
            const auto name = SectionName(lines_[i]);
            if (name && SameIgnoringCase(*name, section))
                return i;
        }
        return std::nullopt;
    }

    std::optional<size_t> FindKey(std::string_view section, std::string_view key) const
    {
        const auto header = FindSection(section);
        if (!header)
            return std::nullopt;
        for (size_t i = *header + 1; i < lines_.size() && !IsSectionHeader(lines_[i]); ++i) {
            const std::string_view line = lines_[i];
            const size_t equals = line.find('=');
            const std::string_view trimmed = Trim(line);
            if (equals == std::string_view::npos || trimmed.front() == ';')
                continue;
            if (SameIgnoringCase(Trim(line.substr(0, equals)), key))
                return i;
        }
        return std::nullopt;
    }

    std::vector<std::string> lines_;
    std::string newline_ = "\n";
};

// The file's bytes; empty when it does not exist, nothing when it exists but cannot be read.
std::optional<std::string> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::error_code error;
        return std::filesystem::exists(path, error) || error ? std::nullopt : std::optional<std::string>("");
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(bytes).str();
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

// Writes a temporary file beside `path`, flushes it to the disk and renames it over `path`, so
// the file is either the old one or the new one whole, never a part. A link is followed so the
// file it points at is the one replaced.
bool ReplaceFile(const std::string& path, const std::string& bytes)
{
    std::error_code error;
    std::filesystem::path target = path;
    if (std::filesystem::is_symlink(target, error)) {
        target = std::filesystem::weakly_canonical(target, error);
        if (error)
            return false;
    }
    std::string temp =
        (target.parent_path() / std::string(".").append(target.filename().string()).append(".XXXXXX"))
            .string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    struct stat old {};
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

bool HasAny(std::string_view text, std::string_view bytes)
{
    return text.find_first_of(bytes) != std::string_view::npos;
}

} // namespace

std::string ProfilePath(const std::string& fileName)
{
    if (fileName.find('/') != std::string::npos)
        return fileName;
    return WindowsHostDirectory() + "/" + fileName;
}

uint32_t GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                  const std::string& defaultValue, char* buffer, uint32_t size,
                                  const std::string& fileName)
{
    if (buffer == nullptr || size == 0)
        return 0;
    const auto content = ReadFile(ProfilePath(fileName));
    const IniText text(content.value_or(""));
    const auto value = text.Find(section, key);
    const std::string_view result = value ? *value : std::string_view(defaultValue);
    const size_t length = std::min<size_t>(result.size(), size - 1);
    std::copy_n(result.data(), length, buffer);
    buffer[length] = '\0';
    return static_cast<uint32_t>(length);
}

bool WritePrivateProfileStringA(const std::string& section, const std::string& key, const std::string& value,
                                const std::string& fileName)
{
    // A line break or zero byte would end the line early, and '=' or ']' would be read as
    // part of the line's structure: such names and values cannot be stored faithfully.
    using namespace std::string_view_literals;
    if (key.empty() || Trim(key) != key || HasAny(key, "=\r\n\0"sv) || key.front() == '[' ||
        key.front() == ';' || section.empty() || HasAny(section, "]\r\n\0"sv) || HasAny(value, "\r\n\0"sv))
        return false;
    const std::string path = ProfilePath(fileName);
    const auto content = ReadFile(path);
    if (!content)
        return false;
    IniText text(*content);
    text.Set(section, key, value);
    const std::string updated = text.Text();
    if (updated == *content)
        return true;
    return ReplaceFile(path, updated);
}

} // namespace platform
