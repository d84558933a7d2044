#include "saver/compose/ScreenGeometry.h"

#include <cfenv>
#include <cmath>

namespace saver {

namespace {

// Nearest integer, halves to even.
int RoundEven(double value)
{
    std::fesetround(FE_TONEAREST);
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

TRect FitRect(int areaWidth, int areaHeight, int imageWidth, int imageHeight)
{
    if (areaWidth == 0 || areaHeight == 0 || imageWidth == 0 || imageHeight == 0)
        return {};
    const double aw = areaWidth, ah = areaHeight, iw = imageWidth, ih = imageHeight;
    double scale;
    if (ih < iw) {
        scale = aw / iw;
        if (ih * scale > ah)
            scale = ah / ih;
    } else {
        scale = ah / ih;
        if (iw * scale > aw)
            scale = aw / iw;
    }
    // The far edges round from the exact centred position, so the box stays centred: a 300 x 200
    // image on 800 x 600 covers rows 33 to 567.
    const double exactLeft = (aw - iw * scale) / 2;
    const double exactTop = (ah - ih * scale) / 2;
    TRect r;
    r.left = RoundEven(aw - iw * scale) / 2;
    r.top = RoundEven(ah - ih * scale) / 2;
    r.right = RoundEven(exactLeft + iw * scale);
    r.bottom = RoundEven(exactTop + ih * scale);
    return r;
}

TRect CentreRect(int areaWidth, int areaHeight, int imageWidth, int imageHeight)
{
    const int left = (areaWidth - imageWidth) / 2;
    const int top = (areaHeight - imageHeight) / 2;
    return {left, top, left + imageWidth, top + imageHeight};
}

int ScreenMargin(int screenWidth)
{
    if (screenWidth <= 800)
        return 20;
    if (screenWidth >= 1024)
        return 25;
    return 15;
}

} // namespace saver
