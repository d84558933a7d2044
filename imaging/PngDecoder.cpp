#include "imaging/PngDecoder.h"

#include "imaging/PictureBuffer.h"

#include <png.h>
#include <string>

namespace imaging {

namespace {

// libpng's working memory, released on every path.
struct PngReading {
    png_image png{};
    PngReading() { png.version = PNG_IMAGE_VERSION; }
    ~PngReading() { png_image_free(&png); }
    PngReading(const PngReading&) = delete;
    PngReading& operator=(const PngReading&) = delete;

    [[noreturn]] void Fail() const
    {
        throw platform::EImageError(std::string("Invalid PNG: ") + png.message);
    }
};

} // namespace

QImage DecodePng(std::string_view bytes, const DecodeOptions& options)
{
    PngReading reading;
    png_image& png = reading.png;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        reading.Fail();
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "32-bit ARGB pixels are B, G, R, A in memory");
    png.format = PNG_FORMAT_BGRA;
    QImage picture = AllocatePicture(png.width, png.height, options, QImage::Format_ARGB32);
    if (!png_image_finish_read(&png, nullptr, picture.bits(), static_cast<png_int_32>(picture.bytesPerLine()),
                               nullptr))
        reading.Fail();
    return OverWhite(std::move(picture));
}

} // namespace imaging
