#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace test {

// A program running in the background with this process's environment, its output discarded
// (standard error shown with $TEST_SHOW_PROGRAM_ERRORS set, or written to a file when one is
// given); killed when the object goes if it still runs.
class RunningProgram {
public:
    // The built program.
    explicit RunningProgram(const std::vector<std::string>& arguments, const std::string& errorFile = {})
        : RunningProgram(MIROVANE_EXE, arguments, errorFile)
    {
    }

    // `program`, looked up on the search path unless it is a path.
    RunningProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& errorFile = {})
    {
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> pointers;
        for (std::string& argument : argv)
            pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        if (!errorFile.empty())
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        else if (!std::getenv("TEST_SHOW_PROGRAM_ERRORS"))
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, argv[0].c_str(), &actions, nullptr, pointers.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~RunningProgram()
    {
        if (running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Runs `program` to its end (at most 30 seconds) and returns its exit code.
    static std::optional<int> Run(const std::string& program, const std::vector<std::string>& arguments)
    {
        RunningProgram running(program, arguments);
        return running.waitExit(std::chrono::seconds(30));
    }

    pid_t pid() const { return pid_; }
    bool running() { return pid_ > 0 && !exitCode_ && !Reap(std::chrono::milliseconds(0)); }

    // The exit code once the program has ended within `timeout` (-1 after a signal); none while
    // it still runs.
    std::optional<int> waitExit(std::chrono::milliseconds timeout)
    {
        if (!exitCode_)
            Reap(timeout);
        return exitCode_;
    }

private:
    bool Reap(std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (true) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    pid_t pid_ = -1;
    std::optional<int> exitCode_;
};

} // namespace test
