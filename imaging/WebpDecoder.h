#pragma once

#include "imaging/DecodeOptions.h"

#include <QImage>
#include <string_view>

namespace imaging {

// A still WebP picture, lossy or lossless, through libwebp, as 32-bit RGB with transparent parts
// over white, at full size or, for a screen, at KeptSize, which libwebp decodes straight into.
// Malformed data and animations throw platform::EImageError, more than the options'
// pixels platform::EImageTooLarge, before any pixel memory is reserved.
QImage DecodeWebp(std::string_view bytes, const DecodeOptions& options = {});

} // namespace imaging
