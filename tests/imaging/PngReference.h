#pragma once

#include <QImage>
#include <string_view>

// libpng's simplified reader as the reference decoder of PNG files, for tests only.
namespace imaging_test {

// The picture as libpng's simplified reader has it in 8-bit B, G, R, A, put over white; a null
// image when libpng refuses the file.
QImage LibpngReference(std::string_view png);

} // namespace imaging_test
