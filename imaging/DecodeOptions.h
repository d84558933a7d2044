#pragma once

#include "platform/Bitmap.h"

#include <QSize>
#include <cstdint>

namespace imaging {

// How the picture decoders turn a file into a bitmap.
struct DecodeOptions {
    // Phone photos store their pixels as the sensor saw them and a tag that says how to turn them.
    bool honourOrientation = true;
    // Pictures of more pixels than this are refused as too large.
    int64_t maxPixels = platform::TBitmap::MaxPixels;
    // The screen a main picture is composed on; empty for none. The composition fits a picture
    // larger than the screen into it, so such a picture is kept reduced (KeptSize).
    QSize screen = {};

    bool operator==(const DecodeOptions&) const = default;
};

} // namespace imaging
