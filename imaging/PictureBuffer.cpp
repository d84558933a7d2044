/*
 * Gives decoders the shared steps for a picture's memory and size: AllocatePicture checks the
 * pixel budget before any pixels exist, KeptSize picks the reduced size for a screen, ReducedTo
 * feeds a whole image through TRowReducer to that size, and OverWhite flattens transparency row by
 * row.
 */
#include "imaging/PictureBuffer.h"

#include "imaging/RowReducer.h"

#include <algorithm>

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

QSize KeptSize(QSize picture, QSize screen)
{
    const int64_t w = picture.width(), h = picture.height();
    const int64_t sw = screen.width(), sh = screen.height();
    if (screen.isEmpty() || (w <= sw && h <= sh))
        return picture;
    const auto rounded = [](int64_t numerator, int64_t denominator) {
        // Rounds the quotient to the nearest whole number, halves up, and never below 1, so a very
        // thin picture keeps one pixel.
        return static_cast<int>(std::max<int64_t>(1, (2 * numerator + denominator) / (2 * denominator)));
    };
    // The width limits the fit when sw / w <= sh / h.
    if (sw * h <= sh * w)
        return {static_cast<int>(sw + 1), rounded(h * (sw + 1), w)};
    // Example: 4000x3000 on a 1920x1080 screen gives sw*h = 5,760,000 > sh*w = 4,320,000, so the
    // height limits and it is kept at 1441x1081.
    return {rounded(w * (sh + 1), h), static_cast<int>(sh + 1)};
}

QImage ReducedTo(QImage image, QSize keep)
{
    if (image.size() == keep)
        return image;
    // Rows reach the reducer as 32-bit RGB, whatever format the image was decoded in.
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    TRowReducer reducer(image.size(), keep);
    for (int y = 0; y < image.height(); ++y)
        reducer.AddRow(image.constScanLine(y));
    return reducer.Result();
}

QImage OverWhite(QImage argb)
{
    for (int y = 0; y < argb.height(); ++y)
        RowOverWhite(argb.scanLine(y), argb.width());
    // Every pixel is opaque now, so the bytes need only be read as 32-bit RGB.
    argb.reinterpretAsFormat(QImage::Format_RGB32);
    return argb;
}

void RowOverWhite(uchar* row, int width)
{
    auto* pixels = reinterpret_cast<QRgb*>(row);
    for (int x = 0; x < width; ++x) {
        const QRgb pixel = pixels[x];
        const uint32_t alpha = qAlpha(pixel);
        if (alpha == 255)
            continue;
        const auto blend = [alpha](uint32_t channel) {
            // Weighted sum rounded to nearest: channel 0 at alpha 128 gives (0 + 255*127 + 127) /
            // 255 = 127.
            return static_cast<int>((channel * alpha + 255 * (255 - alpha) + 127) / 255);
        };
        pixels[x] = qRgb(blend(qRed(pixel)), blend(qGreen(pixel)), blend(qBlue(pixel)));
    }
}

} // namespace imaging
