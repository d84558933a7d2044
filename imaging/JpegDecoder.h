#pragma once

#include "imaging/DecodeOptions.h"

#include <QImage>
#include <string>
#include <string_view>

namespace imaging {

// JPEG through libjpeg, in colour, turned upright by its EXIF orientation when the options ask
// for it, at full size or, for a screen, at KeptSize: reduced by libjpeg's DCT scaling (1/2,
// 1/4, 1/8) as far as that size allows and averaged down the rest as the rows come, so the
// picture is never held at a larger size. The result is a 32-bit RGB image.
// Malformed or truncated data, or a file that cannot be read throw platform::EImageError, more
// than the options' pixels platform::EImageTooLarge; libjpeg's working memory is released on
// every path.
QImage DecodeJpeg(std::string_view bytes, const DecodeOptions& options = {});
QImage DecodeJpegFile(const std::string& hostPath, const DecodeOptions& options = {});

} // namespace imaging
