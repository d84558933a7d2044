#pragma once

#include "imaging/DecodeOptions.h"

#include <QImage>
#include <cstdint>

namespace imaging {

// The pixel memory of a picture that a decoder is about to fill: refused with
// platform::EImageTooLarge above the options' budget, platform::EImageError when memory runs out.
QImage AllocatePicture(int64_t width, int64_t height, const DecodeOptions& options, QImage::Format format);

// The size a picture of `picture` pixels is kept at for `screen`. One larger than the screen is
// always fitted into it, never drawn larger than the screen, so it is kept one pixel larger than
// the screen in the direction that limits its fit, its proportions kept: it stays larger than the
// screen, so the same pictures are fitted and placed. Others, and any without a screen, keep
// their size.
QSize KeptSize(QSize picture, QSize screen);

// The picture reduced to `keep` as 32-bit RGB, each pixel the average of the area of the picture
// it covers, or the picture itself when it has that size.
QImage ReducedTo(QImage image, QSize keep);

// A picture with transparent parts (32-bit ARGB, not premultiplied) as it shows over white, the
// way a page shows it; opaque pictures come back as they are, reinterpreted as 32-bit RGB.
QImage OverWhite(QImage argb);

// One row of `width` such pixels over white, in place, for a decoder that hands its rows on.
void RowOverWhite(uchar* row, int width);

} // namespace imaging
