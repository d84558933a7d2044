#pragma once

#include <QRect>

namespace platform {
class TCanvas;
}

namespace saver {

// Where a saver engine draws: the full-screen window, whose pixels are as large as the screen,
// or the preview, whose pixels are as large as the preview and receive scaled copies.
class TDrawTarget {
public:
    virtual ~TDrawTarget() = default;

    // The target's pixels. The engine draws into them on the main thread only.
    virtual platform::TCanvas& Canvas() = 0;

    // Shows on the display what was drawn into `rect` of Canvas() since the last flush.
    virtual void Flush(const QRect& rect) = 0;
};

} // namespace saver
