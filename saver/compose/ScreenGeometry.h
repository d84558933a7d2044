#pragma once

#include <QRect>

namespace saver {

// Left, top, right, bottom as stored; converts to a QRect (whose right is inclusive) on demand.
struct TRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    TRect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
    bool operator==(const TRect&) const = default;
};

// The largest rectangle of the image's proportions that fits the area, centred in it; empty when
// any size is 0. The image is enlarged as well as reduced.
TRect FitRect(int areaWidth, int areaHeight, int imageWidth, int imageHeight);

// The image at natural size centred in the area.
TRect CentreRect(int areaWidth, int areaHeight, int imageWidth, int imageHeight);

// Margin around messages and images for a display width.
int ScreenMargin(int screenWidth);

} // namespace saver
