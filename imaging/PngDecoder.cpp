#include "imaging/PngDecoder.h"

#include "imaging/PictureBuffer.h"

#include <cstdint>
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

// libpng takes a chunk's whole claimed length in memory before it finds the file too short for
// it, so a 250-byte file can cost hundreds of megabytes. The chunks up to the image data are
// walked first, and a claim beyond the end of the bytes is refused.
void CheckChunkLengths(std::string_view bytes)
{
    constexpr size_t SignatureSize = 8;
    constexpr size_t HeadSize = 8; // length and type
    constexpr size_t CrcSize = 4;
    if (bytes.size() < SignatureSize)
        return;
    size_t at = SignatureSize;
    while (bytes.size() - at >= HeadSize) {
        const auto* head = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        if (std::string_view(bytes.data() + at + 4, 4) == "IDAT")
            return;
        const uint64_t length =
            uint64_t(head[0]) << 24 | uint64_t(head[1]) << 16 | uint64_t(head[2]) << 8 | head[3];
        if (length + CrcSize > bytes.size() - at - HeadSize)
            throw platform::EImageError("Invalid PNG: a chunk is longer than the file");
        at += HeadSize + length + CrcSize;
    }
}

} // namespace

QImage DecodePng(std::string_view bytes, const DecodeOptions& options)
{
    CheckChunkLengths(bytes);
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
