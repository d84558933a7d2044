#include "imaging/PictureBuffer.h"

namespace imaging {

QImage AllocatePicture(int64_t width, int64_t height, const DecodeOptions& options, QImage::Format format)
{
    if (width <= 0 || height <= 0)
        throw platform::EImageError("The picture has no pixels");
    platform::TBitmap::CheckPixelBudget(width, height, options.maxPixels);
    QImage picture(static_cast<int>(width), static_cast<int>(height), format);
    if (picture.isNull())
        throw platform::EImageError("Not enough memory for the picture");
    return picture;
}

QImage OverWhite(QImage argb)
{
    for (int y = 0; y < argb.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = row[x];
            const uint32_t alpha = qAlpha(pixel);
            if (alpha == 255)
                continue;
            const auto blend = [alpha](uint32_t channel) {
                return static_cast<int>((channel * alpha + 255 * (255 - alpha) + 127) / 255);
            };
            row[x] = qRgb(blend(qRed(pixel)), blend(qGreen(pixel)), blend(qBlue(pixel)));
        }
    }
    argb.reinterpretAsFormat(QImage::Format_RGB32);
    return argb;
}

} // namespace imaging
