#pragma once

#include "platform/Bitmap.h"

#include <QImage>
#include <string>
#include <string_view>

namespace imaging {

// JPEG through libjpeg with its default decoding parameters: full size, in colour. The result
// is a 32-bit RGB image. Malformed or truncated data, more than `maxDimension` pixels in either
// direction, or a file that cannot be read throw platform::EImageError; libjpeg's working
// memory is released on every path.
QImage DecodeJpeg(std::string_view bytes, int maxDimension = platform::TBitmap::MaxDimension);
QImage DecodeJpegFile(const std::string& hostPath);

} // namespace imaging
