#pragma once

#include "platform/Windows.h"

#include <memory>

class QWidget;
class QWindow;

namespace platform {

// Makes a window of another program the owner of one of ours for as long as the link lives: the
// window manager keeps ours above it and treats the two as one application's (on X11 ours is
// transient for it). X11 cannot disable another program's window, so the owner stays usable.
class TOwnerLink {
public:
    TOwnerLink(QWidget& window, WindowHandle owner);
    ~TOwnerLink();
    TOwnerLink(const TOwnerLink&) = delete;
    TOwnerLink& operator=(const TOwnerLink&) = delete;

    // The owner as our window sees it; null where the window system knows no such window.
    QWindow* Owner() const { return owner_.get(); }

private:
    QWidget& window_;
    std::unique_ptr<QWindow> owner_;
};

} // namespace platform
