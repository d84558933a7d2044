#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <vector>

namespace platform {

// The primary screen's size in pixels; 1024 x 768 without a screen (or with one that reports no
// size), so that every caller composes for a real size.
QSize ScreenSize();

// The primary screen's place and size on the desktop; empty without a screen.
QRect PrimaryScreenGeometry();

// Every screen's place and size on the desktop, the primary first; empty without screens.
std::vector<QRect> ScreenGeometries();

// True where Qt cannot paint a window: an X11 display of 8 bits or fewer per pixel, on which its
// backing store takes a format no painter draws on. Such windows are drawn with plain X11.
bool ToolkitCannotPaintWindows();

// The picture the primary screen shows now, in 32-bit RGB; null where the display does not let
// it be read.
QImage GrabDesktop();

} // namespace platform
