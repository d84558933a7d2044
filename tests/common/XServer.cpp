/*
 * Starts a private Xvfb server and can act as its window manager for activation. The constructor
 * spawns Xvfb with -displayfd and reads the chosen display number from a pipe. It then opens a
 * connection unless the options say not to. With that connection, setActiveWindow publishes the
 * root's _NET_ACTIVE_WINDOW property. interceptActivation must come before nextActivationRequest,
 * which waits for the client messages asking to activate a window. The destructor closes the
 * connection and then terminates and reaps the server.
 */
#include "tests/common/XServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace test {

namespace {

// Reads the display number that Xvfb writes to the pipe once it accepts connections.
std::string ReadDisplayNumber(int fd)
{
    // Reading stops at the newline, at end of file, or after ten seconds without a byte. Any of
    // these returns the digits gathered so far, possibly none.
    std::string number;
    pollfd ready{fd, POLLIN, 0};
    char c;
    while (poll(&ready, 1, 10000) == 1 && read(fd, &c, 1) == 1 && c != '\n')
        number += c;
    return number;
}

} // namespace

XServer::XServer(const XServerOptions& options)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return;
    // The child inherits the pipe's write end under this number, which -displayfd tells Xvfb to
    // write to.
    const std::string fd = std::to_string(pipeFds[1]);
    const char* argv[] = {"Xvfb", "-displayfd",           fd.c_str(), "-nolisten", "tcp", "-screen",
                          "0",    options.screen.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child does not need the read end.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const bool spawned =
        posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, the read sees end of file if Xvfb exits without writing,
    // instead of waiting for the full timeout.
    close(pipeFds[1]);
    if (!spawned) {
        pid_ = -1;
        close(pipeFds[0]);
        return;
    }
    const std::string number = ReadDisplayNumber(pipeFds[0]);
    close(pipeFds[0]);
    // No number means the server did not come up. running_ stays false, but pid_ is kept so the
    // destructor still stops the process.
    if (number.empty())
        return;
    name_ = ":" + number;
    if (options.holdsConnection)
        connection_ = XOpenDisplay(name_.c_str());
    // Without a held connection, a display number alone counts as running.
    running_ = !options.holdsConnection || connection_ != nullptr;
}

XServer::~XServer()
{
    if (connection_)
        XCloseDisplay(connection_);
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

void XServer::setActiveWindow(uint32_t window)
{
    // Xlib passes format-32 property data as longs, hence the widening to unsigned long.
    const unsigned long value = window;
    XChangeProperty(connection_, DefaultRootWindow(connection_),
                    XInternAtom(connection_, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    XSync(connection_, False);
}

void XServer::interceptActivation()
{
    // Only one client can select substructure redirect on the root. Activation client messages
    // sent with that mask are then delivered here instead of being acted on.
    XSelectInput(connection_, DefaultRootWindow(connection_), SubstructureRedirectMask);
    XSync(connection_, False);
}

std::optional<uint32_t> XServer::nextActivationRequest(std::chrono::milliseconds timeout)
{
    const Atom activeWindow = XInternAtom(connection_, "_NET_ACTIVE_WINDOW", False);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // Events other than activation requests are taken off the queue and dropped.
        while (XPending(connection_) > 0) {
            XEvent event;
            XNextEvent(connection_, &event);
            if (event.type == ClientMessage && event.xclient.message_type == activeWindow)
                return static_cast<uint32_t>(event.xclient.window);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd ready{ConnectionNumber(connection_), POLLIN, 0};
        // Waits for more data on the connection until the deadline. The loop then drains the queue
        // again, so a wakeup without a matching event costs nothing.
        poll(&ready, 1, static_cast<int>(left.count()));
    }
}

} // namespace test
