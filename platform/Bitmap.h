#pragma once

#include <QImage>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TCanvas;

// Raised for an image that cannot be decoded.
class EImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised for an image whose decoded size is above TBitmap::MaxPixels; the file may be sound.
class EImageTooLarge : public EImageError {
public:
    using EImageError::EImageError;
};

// A GDI-like bitmap: empty, or an image in 32-bit RGB. An image decoded from an indexed source
// (8 bits or fewer) keeps its palette for palette displays.
class TBitmap {
public:
    // The budget of a decoded picture: 256 megapixels, 1 GB of 32-bit pixels. It bounds the
    // area, not a side, so panoramas of any proportions load while a forged header never makes
    // the program reserve more.
    static constexpr int64_t MaxPixels = int64_t{16384} * 16384;
    static bool WithinPixelBudget(int64_t width, int64_t height, int64_t maxPixels = MaxPixels);
    // Throws EImageTooLarge when a picture of this size is above `maxPixels`.
    static void CheckPixelBudget(int64_t width, int64_t height, int64_t maxPixels = MaxPixels);

    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    bool Empty() const { return image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }

    // An image of the given size, filled white; sizes of 0 make the bitmap empty.
    void SetSize(int width, int height);
    void Clear();

    // Windows BMP (file header, info header of 12, 40, 52, 56, 108 or 124 bytes, 1/4/8/16/24/32 bits,
    // uncompressed, RLE4, RLE8 or bit fields). Throws EImageError and leaves the bitmap unchanged
    // on malformed input, EImageTooLarge above the budget. Pixel memory is reserved only once
    // the file has proved to hold the pixels it claims.
    void LoadFromBmp(std::string_view bytes);
    void LoadFromFile(const std::string& hostPath);

    void Assign(QImage image, std::vector<uint32_t> palette = {});
    const QImage& Image() const { return image_; }
    QImage& Image() { return image_; }
    // Palette entries as 0x00BBGGRR; empty for images without one.
    const std::vector<uint32_t>& Palette() const { return palette_; }

    TCanvas& Canvas();

private:
    QImage image_;
    std::vector<uint32_t> palette_;
    std::unique_ptr<TCanvas> canvas_;
};

} // namespace platform
