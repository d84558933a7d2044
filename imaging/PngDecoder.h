#pragma once

#include "imaging/DecodeOptions.h"

#include <QImage>
#include <string_view>

namespace imaging {

// PNG of any colour type, depth and interlace through libpng, as 32-bit RGB with transparent
// parts over white. Malformed data throw platform::EImageError, more than the options' pixels
// platform::EImageTooLarge, before any pixel memory is reserved.
QImage DecodePng(std::string_view bytes, const DecodeOptions& options = {});

} // namespace imaging
