#include "platform/ScreenSaverState.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace platform {

namespace {

// The server lifts a suspension when the client that asked for it disconnects, so the
// connection stays open while the saver runs.
Display* suspendingConnection = nullptr;

} // namespace

void SetScreenSaverRunning(bool running)
{
    if (running && !suspendingConnection) {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return;
        int eventBase = 0;
        int errorBase = 0;
        if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase)) {
            XCloseDisplay(display);
            return;
        }
        XScreenSaverSuspend(display, True);
        XFlush(display);
        suspendingConnection = display;
    } else if (!running && suspendingConnection) {
        XScreenSaverSuspend(suspendingConnection, False);
        XCloseDisplay(suspendingConnection);
        suspendingConnection = nullptr;
    }
}

} // namespace platform
