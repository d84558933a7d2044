#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>

struct _XDisplay;

namespace test {

// A private Xvfb server without a window manager, stopped when the object goes. The object can
// stand in for the window manager's part in focus changes: it publishes the active window and
// receives the requests to activate another.
class XServer {
public:
    // `screen` is Xvfb's screen 0: width x height x depth.
    explicit XServer(const std::string& screen = "640x480x24");
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // False when Xvfb is not installed or did not start; tests skip then.
    bool running() const { return connection_ != nullptr; }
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
    _XDisplay* connection_ = nullptr;
};

} // namespace test
