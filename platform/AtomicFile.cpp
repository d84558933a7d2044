#include "platform/AtomicFile.h"

#include <array>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// As many links as the kernel follows in one path.
constexpr int MaxLinkDepth = 40;
constexpr int NameAttempts = 100;
constexpr size_t RandomChars = 6;
constexpr std::string_view TempSuffix = ".tmp";
constexpr std::string_view RandomAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::error_code LastError()
{
    return {errno, std::generic_category()};
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of links ends at; `path` itself when it is no link or does not exist yet.
std::optional<std::string> FollowLinks(std::string path, std::error_code& error)
{
    for (int depth = 0; depth < MaxLinkDepth; ++depth) {
        std::array<char, PATH_MAX> target{};
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            if (errno == EINVAL || errno == ENOENT)
                return path;
            error = LastError();
            return std::nullopt;
        }
        if (static_cast<size_t>(length) == target.size()) {
            error = std::make_error_code(std::errc::filename_too_long);
            return std::nullopt;
        }
        const std::string link(target.data(), static_cast<size_t>(length));
        path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return std::nullopt;
}

// Temporary files of `name` are ".name.XXXXXX.tmp", so that no file of the user's is taken
// for one.
std::string TempPrefix(const std::string& name)
{
    return "." + name + ".";
}

bool IsTempName(std::string_view entry, std::string_view prefix)
{
    if (entry.size() != prefix.size() + RandomChars + TempSuffix.size() || !entry.starts_with(prefix) ||
        !entry.ends_with(TempSuffix))
        return false;
    const std::string_view random = entry.substr(prefix.size(), RandomChars);
    return random.find_first_not_of(RandomAlphabet) == std::string_view::npos;
}

std::string TempName(const std::string& folder, const std::string& prefix)
{
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, RandomAlphabet.size() - 1);
    std::string name = folder + "/" + prefix;
    for (size_t i = 0; i < RandomChars; ++i)
        name += RandomAlphabet[pick(random)];
    return name.append(TempSuffix);
}

// A writer holds a lock on its temporary file for as long as it has it open, so a temporary
// file that can be locked was left by a process that died before renaming it.
void RemoveStaleTempFiles(const std::string& folder, const std::string& prefix)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTempName(entry->d_name, prefix))
            continue;
        const std::string path = folder + "/" + entry->d_name;
        const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {};
        struct stat named {};
        if (fd.valid() && ::fstat(fd.get(), &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

// An unnamed file in `folder`; where the file system cannot make one, a named one, whose name
// is put in `name`.
int CreateTempFile(const std::string& folder, const std::string& prefix, mode_t mode, std::string& name)
{
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR))
        return fd;
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        name = TempName(folder, prefix);
        const int named = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
        if (named >= 0 || errno != EEXIST)
            return named;
    }
    return -1;
}

// Gives the unnamed file `fd` a fresh name in `folder`.
std::error_code NameTempFile(int fd, const std::string& folder, const std::string& prefix, std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const std::string candidate = TempName(folder, prefix);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            name = candidate;
            return {};
        }
        if (errno != EEXIST)
            return LastError();
    }
    return std::make_error_code(std::errc::file_exists);
}

std::error_code WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return LastError();
        if (written == 0)
            return std::make_error_code(std::errc::no_space_on_device);
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return {};
}

// Makes the folder's new entry as lasting as the file's contents.
std::error_code SyncFolder(const std::string& folder)
{
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        return LastError();
    // Some file systems cannot sync a folder and say so; there is nothing more to do then.
    if (::fsync(fd.get()) != 0 && errno != EINVAL)
        return LastError();
    return {};
}

} // namespace

void RemoveLeftoverTemporaries(const std::string& path)
{
    std::error_code error;
    if (const std::optional<std::string> target = FollowLinks(path, error))
        RemoveStaleTempFiles(FolderOf(*target), TempPrefix(NameOf(*target)));
}

std::error_code ReplaceFileContents(const std::string& path, std::string_view bytes)
{
    std::error_code error;
    const std::optional<std::string> target = FollowLinks(path, error);
    if (!target)
        return error;
    const std::string folder = FolderOf(*target);
    const std::string prefix = TempPrefix(NameOf(*target));
    RemoveStaleTempFiles(folder, prefix);

    struct stat old {};
    const bool exists = ::stat(target->c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return LastError();
    std::string name;
    const FileDescriptor fd(CreateTempFile(folder, prefix, exists ? (old.st_mode & 0777) : 0666, name));
    if (!fd.valid())
        return LastError();
    const auto fail = [&](std::error_code failure) {
        if (!name.empty())
            ::unlink(name.c_str());
        return failure;
    };
    if (::flock(fd.get(), LOCK_EX) != 0)
        return fail(LastError());
    // The umask may have taken bits that the old file had.
    if (exists && ::fchmod(fd.get(), old.st_mode & 07777) != 0)
        return fail(LastError());
    if (const std::error_code written = WriteAll(fd.get(), bytes))
        return fail(written);
    if (::fsync(fd.get()) != 0)
        return fail(LastError());
    if (name.empty()) {
        if (const std::error_code named = NameTempFile(fd.get(), folder, prefix, name))
            return named;
    }
    if (::rename(name.c_str(), target->c_str()) != 0)
        return fail(LastError());
    return SyncFolder(folder);
}

} // namespace platform
