/*
 * Decodes PNG bytes with libpng's simplified reader into an ARGB32 picture put over white, or
 * returns a null picture when libpng refuses the bytes.
 */
#include "tests/imaging/PngReference.h"

#include "imaging/PictureBuffer.h"

#include <png.h>

namespace imaging_test {

QImage LibpngReference(std::string_view bytes)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    QImage picture;
    if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        png.format = PNG_FORMAT_BGRA;
        picture = QImage(static_cast<int>(png.width), static_cast<int>(png.height), QImage::Format_ARGB32);
        // A failed finish can leave a partly written picture, so it is dropped for a null one.
        if (!png_image_finish_read(&png, nullptr, picture.bits(),
                                   static_cast<png_int_32>(picture.bytesPerLine()), nullptr))
            picture = QImage();
    }
    png_image_free(&png);
    return picture.isNull() ? picture : imaging::OverWhite(picture);
}

} // namespace imaging_test
