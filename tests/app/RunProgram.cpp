/*
 * Runs the built program as a child with a changed copy of this process's environment, collects
 * its standard output and error through two pipes, and reaps it. A poll loop reads both pipes
 * until each reaches end of file or 30 seconds pass. A child still holding a pipe open after that
 * is killed, and the exit code is kept only for a normal exit after both pipes have closed.
 */
#include "tests/app/RunProgram.h"

#include <chrono>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace test {

namespace {

// Keeps each variable whose name is not among the changes, then appends the changes that carry a
// value, so {DISPLAY: none} drops DISPLAY and {X: "1"} replaces X.
std::vector<std::string> ChangedEnvironment(const Environment& changes)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (!changes.contains(variable.substr(0, variable.find('='))))
            variables.push_back(variable);
    }
    for (const auto& [name, value] : changes) {
        if (value)
            variables.push_back(name + "=" + *value);
    }
    return variables;
}

// The pointers point into `texts`, which must stay unchanged while they are in use; the trailing
// null ends the array, as the spawn call needs.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ProgramResult RunProgram(const std::vector<std::string>& arguments, const Environment& changes)
{
    std::vector<std::string> argv{MIROVANE_EXE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = ChangedEnvironment(changes);
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    // After the dup2 steps the child closes its copies of all four pipe ends, so only its standard
    // output and error hold the write ends.
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, Pointers(argv).data(), Pointers(envp).data());
    posix_spawn_file_actions_destroy(&actions);
    // Closing the parent's write ends lets read return 0 once the child's copies are gone.
    close(outPipe[1]);
    close(errPipe[1]);

    ProgramResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    pollfd streams[] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* texts[] = {&result.out, &result.err};
    // A failed spawn skips the loop; open counts the pipes that have not yet reached end of file.
    int open = spawned == 0 ? 2 : 0;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A timeout or a poll error ends the reading, and the pipes still open are closed below.
        if (left.count() <= 0 || poll(streams, 2, static_cast<int>(left.count())) <= 0)
            break;
        for (int i = 0; i < 2; ++i) {
            if (streams[i].fd < 0 || !(streams[i].revents & (POLLIN | POLLHUP)))
                continue;
            char buffer[4096];
            const ssize_t count = read(streams[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                texts[i]->append(buffer, static_cast<size_t>(count));
            } else {
                close(streams[i].fd);
                streams[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& stream : streams) {
        if (stream.fd >= 0)
            close(stream.fd);
    }
    if (spawned != 0)
        return result;
    if (open > 0)
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // A killed or timed-out child leaves open above 0, so exitCode stays -1.
    if (open == 0 && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

} // namespace test
