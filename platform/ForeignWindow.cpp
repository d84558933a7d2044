/*
 * Draws into an X window that belongs to another client, or into a child window it creates, over a
 * separate Xlib connection for each object. All objects share one error handler, which counts
 * errors on these connections instead of letting Xlib end the process; Succeeds brackets requests
 * with syncs to learn whether they failed. Watch sets up a socket notifier that feeds events to
 * onExpose, the size and onGone, plus a poll that notices a vanished window. Put copies a QImage
 * straight to a 24- or 32-bit true-colour visual, and through a 216-entry colour cube at depths of
 * 8 or less.
 */
#include "platform/ForeignWindow.h"

#include <QImage>
#include <QSocketNotifier>
#include <QTimer>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cstring>
#include <set>

namespace platform {

namespace {

// Errors on our own connections are counted here; others go to whichever handler was there
// before (Xlib's default one ends the process).
std::set<Display*> trappingDisplays;
// Errors counted since the last Succeeds reset the count; one count serves all connections.
int trappedErrors = 0;
// The handler that was in place before the first connection started trapping; it is restored when
// the last connection stops.
XErrorHandler previousHandler = nullptr;

int TrapError(Display* display, XErrorEvent* error)
{
    // Returning 0 without calling the earlier handler lets the failed request pass quietly.
    if (trappingDisplays.contains(display)) {
        ++trappedErrors;
        return 0;
    }
    return previousHandler ? previousHandler(display, error) : 0;
}

void StartTrapping(Display* display)
{
    // Only the first connection installs the handler, and only the last one restores the earlier
    // handler.
    if (trappingDisplays.empty())
        previousHandler = XSetErrorHandler(TrapError);
    trappingDisplays.insert(display);
}

void StopTrapping(Display* display)
{
    trappingDisplays.erase(display);
    if (trappingDisplays.empty())
        XSetErrorHandler(previousHandler);
}

// Runs the requests made by `requests` and tells whether any of them failed.
template <typename Requests> bool Succeeds(Display* display, Requests requests)
{
    // The first sync delivers errors from earlier requests before the count is reset. The second
    // waits for the replies to these requests, so the count covers just them.
    XSync(display, False);
    trappedErrors = 0;
    requests();
    XSync(display, False);
    return trappedErrors == 0;
}

// Polling every quarter second catches a window that vanished without an event reaching us.
constexpr int AlivePollMs = 250;

// Six levels of each primary: 216 colours, the usual share of a 256-entry colour map.
constexpr int CubeLevels = 6;

int CubeLevel(int component)
{
    // Rounds a component from 0 to 255 to the nearest of six levels: 25 gives 0, 26 gives 1, 128
    // gives 3 and 255 gives 5.
    return (component * (CubeLevels - 1) + 127) / 255;
}

} // namespace

TForeignWindow::TForeignWindow(_XDisplay* display, WindowHandle window, bool owned)
    : display_(display), window_(window), owned_(owned)
{
}

TForeignWindow::~TForeignWindow()
{
    delete notifier_;
    if (gc_)
        XFreeGC(display_, static_cast<GC>(gc_));
    // A window that is already gone is not destroyed again; any error is trapped rather than
    // reaching the earlier handler.
    if (owned_ && !gone_)
        Succeeds(display_, [&] { XDestroyWindow(display_, window_); });
    // Trapping stops before the connection closes, so the set never holds a closed display.
    StopTrapping(display_);
    XCloseDisplay(display_);
}

std::unique_ptr<TForeignWindow> TForeignWindow::Attach(WindowHandle window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    StartTrapping(display);
    std::unique_ptr<TForeignWindow> foreign(new TForeignWindow(display, window, false));
    // On failure the unique_ptr's destructor undoes StartTrapping and closes the connection.
    if (window == 0 || !foreign->Watch())
        return nullptr;
    return foreign;
}

std::unique_ptr<TForeignWindow> TForeignWindow::AttachRoot()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    // This connection serves only to learn the root window's id; Attach opens its own.
    const WindowHandle root = static_cast<WindowHandle>(DefaultRootWindow(display));
    XCloseDisplay(display);
    return Attach(root);
}

std::unique_ptr<TForeignWindow>
TForeignWindow::CreateChild(WindowHandle parent, const std::string& windowClass, const std::string& caption)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    StartTrapping(display);
    XWindowAttributes parentAttributes{};
    // The query checks that the parent exists and also gives the size that the child fills.
    if (parent == 0 ||
        !Succeeds(display, [&] { XGetWindowAttributes(display, parent, &parentAttributes); })) {
        StopTrapping(display);
        XCloseDisplay(display);
        return nullptr;
    }
    // No background: the parent's picture stays until the first drawing.
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    Window child = 0;
    const bool created = Succeeds(display, [&] {
        // X rejects a width or height of zero, so the child is at least 1 by 1.
        child = XCreateWindow(display, parent, 0, 0, std::max(1, parentAttributes.width),
                              std::max(1, parentAttributes.height), 0, CopyFromParent, InputOutput,
                              CopyFromParent, CWBackPixmap, &attributes);
    });
    std::unique_ptr<TForeignWindow> foreign(
        new TForeignWindow(display, static_cast<WindowHandle>(child), true));
    if (!created || child == 0) {
        // Marks the window gone, so the destructor does not try to destroy a child that was never
        // made.
        foreign->gone_ = true;
        return nullptr;
    }
    std::string name = "mirovane";
    std::string className = windowClass;
    XClassHint classHint{name.data(), className.data()};
    XSetClassHint(display, child, &classHint);
    XStoreName(display, child, caption.c_str());
    XChangeProperty(display, child, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(caption.data()), static_cast<int>(caption.size()));
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    // With WM_DELETE_WINDOW registered, the window manager's close arrives as a ClientMessage,
    // which Drain reports as gone.
    XSetWMProtocols(display, child, &deleteWindow, 1);
    foreign->deleteAtom_ = deleteWindow;
    if (!foreign->Watch())
        return nullptr;
    // Mapping after Watch has selected ExposureMask makes sure the first Expose reaches Drain.
    XMapWindow(display, child);
    XFlush(display);
    return foreign;
}

// Reads the window's size and visual, selects the events to watch and starts watching.
bool TForeignWindow::Watch()
{
    XWindowAttributes attributes{};
    if (!Succeeds(display_, [&] {
            XGetWindowAttributes(display_, window_, &attributes);
            // Only exposure and structure changes: the window never takes input from us.
            XSelectInput(display_, window_, ExposureMask | StructureNotifyMask);
        })) {
        gone_ = true;
        return false;
    }
    size_ = QSize(attributes.width, attributes.height);
    depth_ = attributes.depth;
    colormap_ = attributes.colormap;
    visual_ = attributes.visual;
    const Visual* visual = attributes.visual;
    // Put copies RGB32 pixels directly only when the visual's masks match QImage's layout,
    // 0x00RRGGBB in each 32-bit pixel.
    trueColour_ = (depth_ == 24 || depth_ == 32) && visual && visual->red_mask == 0xFF0000 &&
                  visual->green_mask == 0x00FF00 && visual->blue_mask == 0x0000FF;
    gc_ = XCreateGC(display_, window_, 0, nullptr);

    // Activity on the connection's socket runs Drain. The notifier has no parent, so the
    // destructor deletes it.
    notifier_ = new QSocketNotifier(ConnectionNumber(display_), QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { Drain(); });
    poll_ = new QTimer(this);
    QObject::connect(poll_, &QTimer::timeout, this, [this] { CheckAlive(); });
    poll_->start(AlivePollMs);
    return true;
}

void TForeignWindow::Put(const QImage& image, const QRect& rect)
{
    if (gone_ || image.format() != QImage::Format_RGB32)
        return;
    // Only the part of rect that lies inside the image is drawn; an empty remainder draws nothing.
    const QRect area = rect.intersected(image.rect());
    if (area.isEmpty())
        return;
    if (depth_ <= 8) {
        PutThroughColourCube(image, area);
        return;
    }
    if (!trueColour_)
        return;
    // The XImage describes the whole image over its own pixels, without copying them; XPutImage
    // then sends only the area, to the same place in the window.
    XImage picture{};
    picture.width = image.width();
    picture.height = image.height();
    picture.format = ZPixmap;
    picture.data = const_cast<char*>(reinterpret_cast<const char*>(image.constBits()));
    picture.byte_order = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? LSBFirst : MSBFirst;
    picture.bitmap_unit = 32;
    picture.bitmap_bit_order = picture.byte_order;
    picture.bitmap_pad = 32;
    picture.depth = depth_;
    picture.bytes_per_line = static_cast<int>(image.bytesPerLine());
    picture.bits_per_pixel = 32;
    picture.red_mask = 0xFF0000;
    picture.green_mask = 0x00FF00;
    picture.blue_mask = 0x0000FF;
    if (!XInitImage(&picture))
        return;
    XPutImage(display_, window_, static_cast<GC>(gc_), &picture, area.x(), area.y(), area.x(), area.y(),
              static_cast<unsigned>(area.width()), static_cast<unsigned>(area.height()));
    XFlush(display_);
}

void TForeignWindow::PutThroughColourCube(const QImage& image, const QRect& area)
{
    if (cube_.empty()) {
        // A colour map shows only while installed, which is a window manager's job: where the
        // window's own is not, the default one (always installed) serves if the visual allows.
        const int screen = DefaultScreen(display_);
        int installedCount = 0;
        Colormap* installed = XListInstalledColormaps(display_, window_, &installedCount);
        const bool shown = installed && std::find(installed, installed + installedCount, colormap_) !=
                                            installed + installedCount;
        if (installed)
            XFree(installed);
        // The switch to the default map is possible only when the window uses the default visual,
        // because a colour map must match its visual.
        if (!shown && visual_ == DefaultVisual(display_, screen)) {
            colormap_ = DefaultColormap(display_, screen);
            XSetWindowColormap(display_, window_, colormap_);
        }
        for (int red = 0; red < CubeLevels; ++red)
            for (int green = 0; green < CubeLevels; ++green)
                for (int blue = 0; blue < CubeLevels; ++blue) {
                    const auto level = [](int step) {
                        // Maps steps 0 to 5 onto X's 16-bit range: step 3 gives 3 * 65535 / 5 =
                        // 39321.
                        return static_cast<unsigned short>(step * 65535 / (CubeLevels - 1));
                    };
                    XColor colour{};
                    colour.red = level(red);
                    colour.green = level(green);
                    colour.blue = level(blue);
                    // A full colour map leaves that colour black.
                    cube_.push_back(XAllocColor(display_, colormap_, &colour) ? colour.pixel
                                                                              : BlackPixel(display_, screen));
                }
    }
    // Xlib works out bytes_per_line here (the 0), padding rows to 8 bits; the vector below
    // supplies the pixel buffer.
    XImage* picture = XCreateImage(display_, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_),
                                   ZPixmap, 0, nullptr, static_cast<unsigned>(area.width()),
                                   static_cast<unsigned>(area.height()), 8, 0);
    if (!picture)
        return;
    std::vector<char> pixels(static_cast<size_t>(picture->bytes_per_line) *
                             static_cast<size_t>(area.height()));
    picture->data = pixels.data();
    for (int y = 0; y < area.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(area.y() + y)) + area.x();
        for (int x = 0; x < area.width(); ++x) {
            const QRgb rgb = row[x];
            // White, at levels 5, 5 and 5, gives (5 * 6 + 5) * 6 + 5 = 215, the last entry of the
            // cube.
            const int index = (CubeLevel(qRed(rgb)) * CubeLevels + CubeLevel(qGreen(rgb))) * CubeLevels +
                              CubeLevel(qBlue(rgb));
            XPutPixel(picture, x, y, cube_[static_cast<size_t>(index)]);
        }
    }
    XPutImage(display_, window_, static_cast<GC>(gc_), picture, 0, 0, area.x(), area.y(),
              static_cast<unsigned>(area.width()), static_cast<unsigned>(area.height()));
    // Detached first, so that XDestroyImage does not free the vector's memory.
    picture->data = nullptr;
    XDestroyImage(picture);
    XFlush(display_);
}

void TForeignWindow::Drain()
{
    // Reads every pending event, so none waits unseen until the socket next turns readable. Stops
    // at once after the window is reported gone.
    while (!gone_ && XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == Expose && event.xexpose.window == window_ && onExpose)
            onExpose(QRect(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height));
        else if (event.type == DestroyNotify && event.xdestroywindow.window == window_)
            ReportGone();
        else if (event.type == ClientMessage && deleteAtom_ != 0 &&
                 static_cast<unsigned long>(event.xclient.data.l[0]) == deleteAtom_)
            ReportGone();
        else if (event.type == ConfigureNotify && event.xconfigure.window == window_)
            size_ = QSize(event.xconfigure.width, event.xconfigure.height);
    }
}

void TForeignWindow::CheckAlive()
{
    XWindowAttributes attributes{};
    // Reading the attributes fails once the window no longer exists.
    if (!Succeeds(display_, [&] { XGetWindowAttributes(display_, window_, &attributes); }))
        ReportGone();
    // The syncs in Succeeds can read events into Xlib's queue without the socket showing them, so
    // they are drained here.
    Drain();
}

void TForeignWindow::ReportGone()
{
    // Reports at most once; the destroy event, the delete message and the poll can each find the
    // window gone.
    if (gone_)
        return;
    gone_ = true;
    poll_->stop();
    notifier_->setEnabled(false);
    if (onGone)
        onGone();
}

} // namespace platform
