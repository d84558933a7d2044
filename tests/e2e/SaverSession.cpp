/*
 * Gives the end-to-end tests an X server session, with helpers to drive it and to inspect it. The
 * constructor starts the server, sets DISPLAY to it and, when asked, opens a connection that lives
 * until destruction. The window queries and CreateWindow use that held connection directly, so
 * they need it open; Screenshot opens a connection for one picture when there is none. The free
 * helpers build the checkable screen's settings (a green background, a 100 x 80 blue picture and
 * red top text) and recognise that screen in screenshots by counting pixels, while WaitUntil polls
 * any condition until a deadline.
 */
#include "tests/e2e/SaverSession.h"

#include "platform/DriveTable.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <thread>

namespace test {

namespace {

constexpr QRgb Green = 0x00FF00;
constexpr QRgb Blue = 0x0000FF;
constexpr QRgb Red = 0xFF0000;

} // namespace

SaverSession::SaverSession(const XServerOptions& options) : server_(options)
{
    // With no server, neither DISPLAY nor a connection is set up, and tests are expected to check
    // running() and skip.
    if (!server_.running())
        return;
    display_env_ = std::make_unique<ScopedEnv>("DISPLAY", server_.name());
    if (options.holdsConnection)
        display_ = XOpenDisplay(server_.name().c_str());
}

SaverSession::~SaverSession()
{
    if (display_)
        XCloseDisplay(display_);
}

void SaverSession::WriteSettings(const settings::TScrnSavSettings& settings) const
{
    // ASSERT in a void helper ends only this helper on failure; the calling test keeps going with
    // the failure recorded.
    ASSERT_TRUE(settings.Write());
}

void SaverSession::Xdotool(const std::vector<std::string>& arguments) const
{
    // The failure message names only the first argument, which is usually the xdotool command.
    EXPECT_EQ(RunningProgram::Run("xdotool", arguments), 0) << "xdotool " << arguments.at(0);
}

QImage SaverSession::Screenshot(unsigned long window) const
{
    // Without a connection of its own the session connects for this one picture.
    Display* display = display_ ? display_ : XOpenDisplay(server_.name().c_str());
    if (!display)
        return {};
    // Window 0 stands for the root window, so the whole screen is captured.
    if (window == 0)
        window = DefaultRootWindow(display);
    QImage image;
    XWindowAttributes attributes{};
    // A failed attribute query gives no picture, and the result is then a null QImage.
    XImage* picture =
        XGetWindowAttributes(display, window, &attributes)
            ? XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap)
            : nullptr;
    if (picture) {
        // Pixels of a display with a colour map are indexes into it.
        std::vector<QRgb> colours;
        // At depth 8 this reads all 256 colour-map cells. XColor channels are 16 bits wide, so
        // shifting by 8 gives 8-bit values.
        if (attributes.depth <= 8) {
            std::vector<XColor> cells(size_t(1) << attributes.depth);
            for (size_t i = 0; i < cells.size(); ++i)
                cells[i].pixel = i;
            XQueryColors(display, attributes.colormap, cells.data(), static_cast<int>(cells.size()));
            for (const XColor& cell : cells)
                colours.push_back(qRgb(cell.red >> 8, cell.green >> 8, cell.blue >> 8));
        }
        image = QImage(attributes.width, attributes.height, QImage::Format_RGB32);
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x) {
                const unsigned long pixel = XGetPixel(picture, x, y);
                image.setPixel(x, y,
                               colours.empty() ? static_cast<QRgb>(pixel) | 0xFF000000 : colours.at(pixel));
            }
        XDestroyImage(picture);
    }
    // Only a connection opened for this call is closed; the held one stays open.
    if (display != display_)
        XCloseDisplay(display);
    return image;
}

void SaverSession::Click(const std::string& title, Place place) const
{
    // --sync waits until a visible window with the title exists. %1 is the first match, and the
    // place is relative to that window.
    Xdotool({"search", "--sync", "--onlyvisible", "--name", title, "mousemove", "--window", "%1", place.x,
             place.y, "click", "1"});
}

unsigned long SaverSession::TransientFor(unsigned long window) const
{
    Window owner = 0;
    // Returns 0 when the window has no WM_TRANSIENT_FOR hint.
    return XGetTransientForHint(display_, window, &owner) ? owner : 0;
}

std::vector<unsigned long> SaverSession::ViewableTopLevels() const
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // Only direct children of the root are listed; a failed query gives an empty list.
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
        return {};
    std::vector<unsigned long> viewable;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable)
            viewable.push_back(children[i]);
    }
    XFree(children);
    return viewable;
}

bool SaverSession::FullScreenWindowShown() const
{
    for (const Window window : ViewableTopLevels()) {
        XWindowAttributes attributes{};
        // A window matches when its size equals that of screen 0.
        if (XGetWindowAttributes(display_, window, &attributes) &&
            attributes.width == DisplayWidth(display_, 0) && attributes.height == DisplayHeight(display_, 0))
            return true;
    }
    return false;
}

unsigned long SaverSession::ShownWindow(const std::string& title) const
{
    for (const Window window : ViewableTopLevels()) {
        char* name = nullptr;
        const bool named = XFetchName(display_, window, &name) && name;
        // The title must match WM_NAME exactly; the first viewable match is returned, and 0 if
        // there is none.
        const bool found = named && std::string(name) == title;
        if (name)
            XFree(name);
        if (found)
            return window;
    }
    return 0;
}

unsigned long SaverSession::CreateWindow(int x, int y, int width, int height, unsigned long pixel) const
{
    // The window has no border and is filled with `pixel` as its background.
    const Window window =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, 0, pixel);
    XMapWindow(display_, window);
    // XSync makes sure the window is created and mapped on the server before its handle is handed
    // to another program.
    XSync(display_, False);
    return window;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is checked before the deadline, so it always runs at least once, even with a
    // zero timeout.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

settings::TScrnSavSettings CheckableScreen(const TempDir& folder)
{
    QImage picture(100, 80, QImage::Format_RGB32);
    picture.fill(0xFF000000 | Blue);
    const auto path = folder / "picture.bmp";
    picture.save(QString::fromStdString(path.string()), "BMP");

    settings::TScrnSavSettings s;
    s.BackgroundFileType = 2;
    s.BackgroundColor = "65280"; // 0x0000FF00: green
    s.FileType = 6;
    s.MainSingleFileOrDirectory = 1;
    s.MainImageName = platform::ToWindowsPath(path.string()).value_or("");
    s.TopMessage = "HHHH";
    s.TopFont = s.BottomFont = "Arial";
    s.TopFontSize = s.BottomFontSize = 36;
    s.TopFontColor = "255"; // red
    s.BottomFontColor = "0";
    s.TopTextPos = 1;
    // With transitions off, the screen appears without any reveal, so checks can wait for the
    // finished picture.
    s.TransOnOff = 0;
    s.TransDelay = 600;
    s.CustomColors.assign(16, "ColorA=FFFFFF");
    s.Password = settings::NoPassword;
    return s;
}

int CountPixels(const QImage& image, const QRect& area, QRgb color)
{
    int count = 0;
    // The area is clipped to the image, so only the overlap is counted, and no overlap gives 0.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == color;
    return count;
}

bool Resembles(const QImage& picture, const QImage& other)
{
    if (picture.isNull() || picture.size() != other.size())
        return false;
    const QImage a = picture.convertToFormat(QImage::Format_RGB32);
    const QImage b = other.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    // Fewer than 1% of pixels may differ. For 640 x 480 (307,200 pixels), that allows up to 3,071
    // differing pixels.
    return differing * 100 < a.width() * a.height();
}

bool ShowsCheckableScreen(const QImage& image)
{
    if (image.isNull())
        return false;
    const int w = image.width();
    const int h = image.height();
    const auto at = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
    // Both bottom corners, each one pixel in, must show the green background.
    const bool corners = at(1, h - 2) == Green && at(w - 2, h - 2) == Green;
    // Exactly 100 x 80 blue pixels means the picture is drawn once, unscaled and uncovered.
    const bool picture = at(w / 2, h / 2) == Blue && CountPixels(image, image.rect(), Blue) == 100 * 80;
    // Red in the top quarter stands for the red top message.
    const bool letters = CountPixels(image, QRect(0, 0, w, h / 4), Red) > 0;
    return corners && picture && letters;
}

} // namespace test
