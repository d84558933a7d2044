#pragma once

#include "imaging/DecodeOptions.h"

#include <QImage>
#include <cstdint>

namespace imaging {

// The pixel memory of a picture that a decoder is about to fill: refused with
// platform::EImageTooLarge above the options' budget, platform::EImageError when memory runs out.
QImage AllocatePicture(int64_t width, int64_t height, const DecodeOptions& options, QImage::Format format);

// A picture with transparent parts (32-bit ARGB, not premultiplied) as it shows over white, the
// way a page shows it; opaque pictures come back as they are, reinterpreted as 32-bit RGB.
QImage OverWhite(QImage argb);

} // namespace imaging
