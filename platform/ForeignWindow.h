#pragma once

#include "platform/Windows.h"

#include <QObject>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QImage;
class QSocketNotifier;
class QTimer;
struct _XDisplay;

namespace platform {

// A window drawn into with plain X11 requests over a connection of its own: a window of another
// program (the X screen-saver daemon's, or the root window), or a child window of ours inside
// one (the preview). Events are served from the Qt event loop of the main thread.
class TForeignWindow : public QObject {
public:
    // The window `window`; null without a display or when no such window exists.
    static std::unique_ptr<TForeignWindow> Attach(WindowHandle window);
    // The root window of the display's default screen; null without a display.
    static std::unique_ptr<TForeignWindow> AttachRoot();
    // A mapped child window of `parent` at (0, 0) with the parent's size, with WM_CLASS
    // `windowClass` and the caption `caption`. It selects no input, so clicks and keys reach
    // the parent. Null without a display or when `parent` names no window.
    static std::unique_ptr<TForeignWindow> CreateChild(WindowHandle parent, const std::string& windowClass,
                                                       const std::string& caption);
    ~TForeignWindow() override;

    WindowHandle Handle() const { return window_; }
    QSize Size() const { return size_; }

    // Copies `rect` of `image` (Format_RGB32, as large as the window) to the same place in the
    // window: as it is on a 24-bit true-colour visual, through a colour cube on a visual of 8 bits
    // or fewer; other visuals get nothing.
    void Put(const QImage& image, const QRect& rect);

    // Part of the window needs drawing again.
    std::function<void(const QRect&)> onExpose;
    // The window is gone: destroyed (also with its parent), or asked to close. Reported once.
    std::function<void()> onGone;

private:
    TForeignWindow(_XDisplay* display, WindowHandle window, bool owned);
    bool Watch();
    void Drain();
    void CheckAlive();
    void ReportGone();
    void PutThroughColourCube(const QImage& image, const QRect& area);

    _XDisplay* display_;
    WindowHandle window_;
    bool owned_;
    QSize size_;
    int depth_ = 0;
    bool trueColour_ = false;
    unsigned long colormap_ = 0;
    void* visual_ = nullptr;
    // Pixel values of a 6 x 6 x 6 colour cube in the window's colour map, red slowest; made at the
    // first drawing on a display of 8 bits or fewer.
    std::vector<unsigned long> cube_;
    unsigned long deleteAtom_ = 0;
    void* gc_ = nullptr;
    bool gone_ = false;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* poll_ = nullptr;
};

} // namespace platform
