#include "imaging/ExifOrientation.h"

#include <cstddef>
#include <cstdint>

// The content of a JPEG's APP1 segment, and the turn it asks for applied to a small picture.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int orientation = imaging::ExifOrientation({reinterpret_cast<const char*>(data), size});
    if (orientation < 1 || orientation > 8)
        __builtin_trap();
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(0);
    const QImage turned = imaging::Oriented(picture, orientation);
    if (turned.width() * turned.height() != 6)
        __builtin_trap();
    return 0;
}
