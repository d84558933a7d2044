#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <functional>
#include <vector>

class QObject;

namespace platform {

// The primary screen's size in the display's own pixels, whatever scale factor the desktop
// applies; 1024 x 768 without a screen (or with one that reports no size), so that every caller
// composes for a real size.
QSize ScreenSize();

// Display pixels per logical pixel of the primary screen: 2 on a screen scaled to double size.
double ScreenPixelRatio();

// The primary screen's place and size on the desktop in logical pixels; empty without a screen.
QRect PrimaryScreenGeometry();

// Every screen's place and size on the desktop in logical pixels, the primary first; empty
// without screens.
std::vector<QRect> ScreenGeometries();

// Calls `changed` whenever a monitor is plugged in or out, while `context` lives.
void OnScreensChanged(QObject* context, const std::function<void()>& changed);

// True where Qt cannot paint a window: an X11 display of 8 bits or fewer per pixel, on which its
// backing store takes a format no painter draws on. Such windows are drawn with plain X11.
bool ToolkitCannotPaintWindows();

// The picture the primary screen shows now, in 32-bit RGB at the display's own pixels; null
// where the display does not let it be read.
QImage GrabDesktop();

} // namespace platform
