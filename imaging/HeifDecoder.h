#pragma once

#include "imaging/DecodeOptions.h"

#include <QImage>
#include <string_view>

namespace imaging {

// The primary picture of a HEIF file (HEIC photos) through libheif, turned as its container
// says, as 32-bit RGB with transparent parts over white. Malformed data throw
// platform::EImageError, more than the options' pixels platform::EImageTooLarge before the
// pixels are decoded.
QImage DecodeHeif(std::string_view bytes, const DecodeOptions& options = {});

} // namespace imaging
