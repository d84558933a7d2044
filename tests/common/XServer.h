#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>

struct _XDisplay;

namespace test {

// How a test's X server is made.
struct XServerOptions {
    // Xvfb's -screen geometry and depth.
    std::string screen = "640x480x24";
    // False: the object holds no connection, so the server resets whenever its last client
    // leaves, as a bare server does.
    bool holdsConnection = true;
};

// A private Xvfb server without a window manager, stopped when the object goes. Holding its
// connection, the object can stand in for the window manager's part in focus changes: it
// publishes the active window and receives the requests to activate another.
class XServer {
public:
    explicit XServer(const XServerOptions& options = {});
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // False when Xvfb is not installed or did not start; tests skip then.
    bool running() const { return running_; }
    // The value for DISPLAY, e.g. ":5".
    const std::string& name() const { return name_; }

    void setActiveWindow(uint32_t window);
    // From now on, requests to change the active window come to this object.
    void interceptActivation();
    // The window of the next activation request, none when none comes in time.
    std::optional<uint32_t> nextActivationRequest(std::chrono::milliseconds timeout);

private:
    pid_t pid_ = -1;
    std::string name_;
    bool running_ = false;
    _XDisplay* connection_ = nullptr;
};

} // namespace test
