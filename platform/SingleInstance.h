#pragma once

#include <string>

namespace platform {

// A process-wide marker that one instance of something runs: an exclusive lock on a file named
// after the marker in $XDG_RUNTIME_DIR, else in /tmp/mirovane-<uid>. The kernel releases the lock
// when the process ends, however it ends.
class TSingleInstance {
public:
    explicit TSingleInstance(const std::string& name);
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // True when another process holds the marker. When the marker cannot be made at all, this
    // process goes on as the only instance.
    bool AnotherRuns() const { return anotherRuns_; }

private:
    int fd_ = -1;
    bool anotherRuns_ = false;
};

} // namespace platform
