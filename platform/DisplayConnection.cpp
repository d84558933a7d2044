#include "platform/DisplayConnection.h"

#include <X11/Xlib.h>
#include <chrono>
#include <thread>

namespace platform {

namespace {

// A server resetting after its last client left refuses connections for a moment.
constexpr int ConnectAttempts = 20;
constexpr std::chrono::milliseconds ConnectRetry(50);

_XDisplay* Connect()
{
    Display* display = XOpenDisplay(nullptr);
    const char* name = XDisplayName(nullptr);
    for (int attempt = 1; !display && name && *name && attempt < ConnectAttempts; ++attempt) {
        std::this_thread::sleep_for(ConnectRetry);
        display = XOpenDisplay(nullptr);
    }
    return display;
}

} // namespace

TDisplayConnection::TDisplayConnection() : display_(Connect()) {}

TDisplayConnection::~TDisplayConnection()
{
    if (display_)
        XCloseDisplay(display_);
}

} // namespace platform
