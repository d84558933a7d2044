#include "imaging/HeifDecoder.h"

#include "imaging/PictureBuffer.h"

#include <libheif/heif.h>
#include <string>

namespace imaging {

namespace {

// libheif's objects, released on every path.
struct HeifReading {
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;

    HeifReading() = default;
    HeifReading(const HeifReading&) = delete;
    HeifReading& operator=(const HeifReading&) = delete;
    ~HeifReading()
    {
        heif_image_release(image);
        heif_image_handle_release(handle);
        heif_context_free(context);
    }
};

void Check(const heif_error& error)
{
    if (error.code != heif_error_Ok)
        throw platform::EImageError(std::string("Invalid HEIF: ") + (error.message ? error.message : ""));
}

} // namespace

QImage DecodeHeif(std::string_view bytes, const DecodeOptions& options)
{
    HeifReading reading;
    if (!reading.context)
        throw platform::EImageError("Not enough memory for the HEIF reader");
    Check(heif_context_read_from_memory_without_copy(reading.context, bytes.data(), bytes.size(), nullptr));
    Check(heif_context_get_primary_image_handle(reading.context, &reading.handle));
    // The sizes are those after the container's turns, as the decoded picture has them.
    QImage picture =
        AllocatePicture(heif_image_handle_get_width(reading.handle),
                        heif_image_handle_get_height(reading.handle), options, QImage::Format_ARGB32);
    Check(heif_decode_image(reading.handle, &reading.image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA,
                            nullptr));
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(reading.image, heif_channel_interleaved, &stride);
    if (!plane || heif_image_get_width(reading.image, heif_channel_interleaved) != picture.width() ||
        heif_image_get_height(reading.image, heif_channel_interleaved) != picture.height())
        throw platform::EImageError("Invalid HEIF: the decoded picture differs from its header");
    for (int y = 0; y < picture.height(); ++y) {
        const uint8_t* from = plane + static_cast<ptrdiff_t>(y) * stride;
        auto* to = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x, from += 4)
            to[x] = qRgba(from[0], from[1], from[2], from[3]);
    }
    return OverWhite(std::move(picture));
}

} // namespace imaging
