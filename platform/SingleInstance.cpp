#include "platform/SingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The folder of markers; empty when no safe one exists. A folder under /tmp is shared with
// every user, so it is used only when it is ours and closed to others.
std::string MarkerFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        return runtime;
    const std::string folder = "/tmp/mirovane-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 077) != 0)
        return {};
    return folder;
}

} // namespace

TSingleInstance::TSingleInstance(const std::string& name)
{
    const std::string folder = MarkerFolder();
    if (folder.empty())
        return;
    const std::string path = folder + "/" + name;
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0)
        return;
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        anotherRuns_ = errno == EWOULDBLOCK;
        close(fd_);
        fd_ = -1;
    }
}

TSingleInstance::~TSingleInstance()
{
    if (fd_ >= 0)
        close(fd_);
}

} // namespace platform
