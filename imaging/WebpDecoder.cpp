/*
 * Reads the WebP header, checks the pixel budget, then has libwebp decode straight into a QImage
 * allocated at the kept size, scaling as it goes when that size is smaller. The picture is passed
 * through OverWhite before it is returned. Any failure throws platform::EImageError with the
 * reason.
 */
#include "imaging/WebpDecoder.h"

#include "imaging/PictureBuffer.h"

#include <string>
#include <webp/decode.h>

namespace imaging {

QImage DecodeWebp(std::string_view bytes, const DecodeOptions& options)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    WebPDecoderConfig config;
    // The call fails when the linked libwebp does not match the version of the header it was
    // compiled against.
    if (!WebPInitDecoderConfig(&config))
        throw platform::EImageError("The WebP library does not match its header");
    if (WebPGetFeatures(data, bytes.size(), &config.input) != VP8_STATUS_OK)
        throw platform::EImageError("Invalid WebP: no picture header");
    if (config.input.has_animation)
        throw platform::EImageError("Invalid WebP: animations are not shown");
    // This check comes before AllocatePicture, so an oversized header throws before any pixel
    // memory is reserved.
    platform::TBitmap::CheckPixelBudget(config.input.width, config.input.height, options.maxPixels);
    const QSize keep = KeptSize({config.input.width, config.input.height}, options.screen);
    QImage picture = AllocatePicture(keep.width(), keep.height(), options, QImage::Format_ARGB32);

    // libwebp writes straight into the picture, so it allocates nothing of that size itself; a
    // picture kept smaller it averages down as it decodes.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "32-bit ARGB pixels are B, G, R, A in memory");
    config.output.colorspace = MODE_BGRA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = picture.bits();
    // The stride and size come from the QImage itself, so libwebp writes within its padded rows
    // and can check that the buffer is large enough.
    config.output.u.RGBA.stride = static_cast<int>(picture.bytesPerLine());
    config.output.u.RGBA.size = static_cast<size_t>(picture.sizeInBytes());
    // Scaling is asked for only when KeptSize shrank the picture; otherwise libwebp decodes at
    // full size.
    if (keep != QSize(config.input.width, config.input.height)) {
        config.options.use_scaling = 1;
        config.options.scaled_width = keep.width();
        config.options.scaled_height = keep.height();
    }
    const VP8StatusCode status = WebPDecode(data, bytes.size(), &config);
    // The output memory belongs to the QImage, so this call releases only what libwebp allocated
    // for itself.
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK)
        throw platform::EImageError("Invalid WebP: decoding failed with status " + std::to_string(status));
    return OverWhite(std::move(picture));
}

} // namespace imaging
