#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

// Runs `action` in a child process and returns what it returned. With `asNobody`, a child of
// root first becomes the user "nobody", so that file permissions count.
inline bool InChild(const std::function<bool()>& action, bool asNobody = false)
{
    const pid_t child = fork();
    if (child == 0) {
        if (asNobody && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        _exit(action() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "the child did not run";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace test
