#pragma once

#include "imaging/DecodeOptions.h"

#include <QImage>
#include <string>
#include <string_view>

namespace imaging {

// PNG of any colour type, depth and interlace through libpng, as 32-bit RGB with transparent
// parts over white, at full size or, for a screen, at KeptSize. The rows are averaged down as
// libpng hands them over, so a picture is never held at a larger size, except an interlaced one,
// whose passes each cover the whole picture: it is decoded whole and reduced after. The file is
// read as libpng needs it, not held in memory. Malformed data, a file that cannot be read or a
// stop request (platform::StopRequested) throw platform::EImageError, more than the options'
// pixels platform::EImageTooLarge, before any pixel memory is reserved; libpng's working memory
// is released on every path.
QImage DecodePng(std::string_view bytes, const DecodeOptions& options = {});
QImage DecodePngFile(const std::string& hostPath, const DecodeOptions& options = {});

} // namespace imaging
