#include "platform/Windows.h"

#include <QGuiApplication>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <memory>

namespace platform {

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

// A connection of its own, so that these calls work before and without any toolkit.
DisplayConnection OpenDisplay()
{
    return DisplayConnection(XOpenDisplay(nullptr));
}

} // namespace

WindowHandle GetForegroundWindow()
{
    const DisplayConnection display = OpenDisplay();
    if (!display)
        return 0;
    const Atom activeWindow = XInternAtom(display.get(), "_NET_ACTIVE_WINDOW", True);
    if (activeWindow == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display.get(), DefaultRootWindow(display.get()), activeWindow, 0, 1,
                                          False, XA_WINDOW, &type, &format, &count, &remaining, &data);
    WindowHandle window = 0;
    // Xlib hands out 32-bit properties as an array of long.
    if (status == Success && type == XA_WINDOW && format == 32 && count == 1 && data)
        window = static_cast<WindowHandle>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return window;
}

void SetForegroundWindow(WindowHandle window)
{
    if (window == 0)
        return;
    const DisplayConnection display = OpenDisplay();
    if (!display)
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display.get(), "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    // Source 2 (a pager) asks for the switch on the user's behalf, which focus-stealing
    // prevention lets through; the other fields stay 0 (time unknown, no active window of ours).
    event.xclient.data.l[0] = 2;
    XSendEvent(display.get(), DefaultRootWindow(display.get()), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display.get());
}

bool WindowSystemGrabsInput()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace platform
