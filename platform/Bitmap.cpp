/*
 * Decodes Windows BMP data held in memory into a 32-bit RGB QImage and keeps it, with its palette,
 * as a bitmap that a canvas can draw on. BmpReader reads the headers, then the palette, and proves
 * the data hold the pixels the header claims. Only then does it allocate the image and fill it row
 * by row or by walking run-length commands. Every read is bounds-checked and any fault throws
 * EImageError, so TBitmap takes the new image and palette only after a full decode.
 */
#include "platform/Bitmap.h"

#include "platform/Canvas.h"
#include "platform/FileBytes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace platform {

namespace {

// Compression codes of the info header; a core header leaves compression_ at BiRgb.
constexpr uint32_t BiRgb = 0;
constexpr uint32_t BiRle8 = 1;
constexpr uint32_t BiRle4 = 2;
constexpr uint32_t BiBitfields = 3;

constexpr size_t FileHeaderSize = 14;
constexpr QRgb Black = 0xFF000000;

// One channel of a bit-field pixel: where its bits are and how to widen them to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    Channel() = default;
    // A zero mask leaves bits at 0, so that channel reads as 0; 0x03E0 gives shift 5 and 5 bits.
    explicit Channel(uint32_t m) : mask(m)
    {
        if (mask != 0) {
            shift = std::countr_zero(mask);
            bits = std::popcount(mask);
        }
    }

    // Wide fields keep their top 8 bits; narrow ones scale to 0..255, so a 5-bit value of 31 gives
    // 255 and 16 gives 16 * 255 / 31 = 131.
    uint32_t Extract(uint32_t pixel) const
    {
        if (bits == 0)
            return 0;
        const uint32_t value = (pixel & mask) >> shift;
        if (bits >= 8)
            return (value >> (bits - 8)) & 0xFF;
        return value * 255 / ((1u << bits) - 1);
    }
};

// Reads a BMP held in memory into RGB32 pixels. Every read goes through `Need`, so a forged size
// or offset ends in the one error path instead of a read outside the data.
class BmpReader {
public:
    explicit BmpReader(std::string_view bytes) : data_(bytes) {}

    // Headers set the sizes and offsets the palette read needs, and the palette fills lookup_,
    // which both row decoding and the run-length walk use.
    QImage Decode(std::vector<uint32_t>& palette)
    {
        ReadHeaders();
        ReadPalette();
        // The data must hold what the header claims before memory is reserved for it: a
        // small forged file would otherwise cost the whole budget.
        const bool rle = compression_ == BiRle8 || compression_ == BiRle4;
        if (rle)
            WalkRle(nullptr);
        else
            Need(pixelOffset_, RowStride() * static_cast<size_t>(height_));
        QImage image(width_, height_, QImage::Format_RGB32);
        if (image.isNull())
            Fail("out of memory");
        if (rle)
            WalkRle(&image);
        else
            DecodeRows(image);
        // Hands the palette out as 0x00BBGGRR: qRgb keeps red in bits 16-23, so red and blue swap
        // places and alpha is dropped.
        palette.clear();
        for (QRgb entry : palette_)
            palette.push_back(((entry & 0xFF) << 16) | (entry & 0xFF00) | ((entry >> 16) & 0xFF));
        return image;
    }

private:
    [[noreturn]] static void Fail(const char* why)
    {
        throw EImageError(std::string("Invalid bitmap: ") + why);
    }

    // Written as count > size - offset so that a huge offset plus count cannot wrap around and
    // pass.
    void Need(size_t offset, size_t count) const
    {
        if (offset > data_.size() || count > data_.size() - offset)
            Fail("data ends early");
    }

    uint32_t U8(size_t offset) const
    {
        Need(offset, 1);
        return static_cast<uint8_t>(data_[offset]);
    }
    uint32_t U16(size_t offset) const { return U8(offset) | U8(offset + 1) << 8; }
    uint32_t U32(size_t offset) const { return U16(offset) | U16(offset + 2) << 16; }

    // The file header holds the signature and, at offset 10, where the pixels start; the info
    // header starts at 14 and its first field, its own size, picks the layout.
    void ReadHeaders()
    {
        if (U8(0) != 'B' || U8(1) != 'M')
            Fail("no BM signature");
        pixelOffset_ = U32(10);
        const uint32_t headerSize = U32(FileHeaderSize);
        const size_t info = FileHeaderSize;
        int64_t width = 0;
        int64_t height = 0;
        // A 12-byte core header has 16-bit sizes, 3-byte palette entries, and no compression or
        // colour count.
        if (headerSize == 12) {
            width = U16(info + 4);
            height = U16(info + 6);
            bitCount_ = U16(info + 10);
            paletteEntrySize_ = 3;
        } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 ||
                   headerSize == 124) {
            // Larger headers hold signed 32-bit sizes, read into 64 bits so that negating the
            // lowest height cannot overflow; a negative height means rows stored top to bottom.
            width = static_cast<int32_t>(U32(info + 4));
            height = static_cast<int32_t>(U32(info + 8));
            bitCount_ = U16(info + 14);
            compression_ = U32(info + 16);
            colorsUsed_ = U32(info + 32);
        } else {
            Fail("unknown info header");
        }
        paletteOffset_ = info + headerSize;
        if (height < 0) {
            topDown_ = true;
            height = -height;
        }
        if (width <= 0 || height <= 0)
            Fail("empty image");
        // Checked before narrowing to int: within the budget neither side exceeds MaxPixels, which
        // fits.
        TBitmap::CheckPixelBudget(width, height);
        width_ = static_cast<int>(width);
        height_ = static_cast<int>(height);

        switch (bitCount_) {
        case 1:
        case 4:
        case 8:
        case 24:
            break;
        // Without bit-field compression, 16 bits mean 5 bits each of red, green and blue, and 32
        // bits mean 8 each.
        case 16:
            channels_ = {Channel(0x7C00), Channel(0x03E0), Channel(0x001F)};
            break;
        case 32:
            channels_ = {Channel(0xFF0000), Channel(0xFF00), Channel(0xFF)};
            break;
        default:
            Fail("unsupported bit count");
        }
        // Each run-length code needs its own bit count, and bit fields need 16 or 32 bits.
        const bool rleOk =
            (compression_ == BiRle8 && bitCount_ == 8) || (compression_ == BiRle4 && bitCount_ == 4);
        const bool fieldsOk = compression_ == BiBitfields && (bitCount_ == 16 || bitCount_ == 32);
        if (compression_ != BiRgb && !rleOk && !fieldsOk)
            Fail("unsupported compression");
        if (compression_ == BiBitfields) {
            // A 40-byte header is followed by the three masks; larger headers hold them.
            const size_t masks = headerSize == 40 ? paletteOffset_ : info + 40;
            channels_ = {Channel(U32(masks)), Channel(U32(masks + 4)), Channel(U32(masks + 8))};
            if (headerSize == 40)
                paletteOffset_ += 12;
        }
    }

    void ReadPalette()
    {
        if (bitCount_ > 8)
            return;
        const uint32_t full = 1u << bitCount_;
        // colorsUsed_ counts only when nonzero and is capped at 1 << bitCount; a core header
        // instead takes as many 3-byte entries as fit before the pixels, so a palette at 26 with
        // pixels at 32 gives 2 entries.
        uint32_t count = colorsUsed_ == 0 ? full : std::min(colorsUsed_, full);
        // A core header has no colour count: its palette fills the room before the pixels.
        if (paletteEntrySize_ == 3 && pixelOffset_ > paletteOffset_)
            count = static_cast<uint32_t>(std::min<size_t>(full, (pixelOffset_ - paletteOffset_) / 3));
        Need(paletteOffset_, size_t{count} * paletteEntrySize_);
        palette_.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t at = paletteOffset_ + size_t{i} * paletteEntrySize_;
            palette_[i] = qRgb(U8(at + 2), U8(at + 1), U8(at));
        }
        // Indices past a short palette show black.
        lookup_.fill(Black);
        std::copy(palette_.begin(), palette_.end(), lookup_.begin());
    }

    QRgb* Row(QImage& image, int storedRow) const
    {
        return reinterpret_cast<QRgb*>(image.scanLine(topDown_ ? storedRow : height_ - 1 - storedRow));
    }

    // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, and (240 + 31) / 32 * 4 = 32
    // bytes.
    size_t RowStride() const { return (size_t{static_cast<uint32_t>(width_)} * bitCount_ + 31) / 32 * 4; }

    // Reads the raw data without further checks, because Decode has already proved with Need that
    // stride times height bytes follow pixelOffset_.
    void DecodeRows(QImage& image)
    {
        const size_t stride = RowStride();
        const auto* source = reinterpret_cast<const uint8_t*>(data_.data()) + pixelOffset_;
        for (int y = 0; y < height_; ++y, source += stride)
            DecodeRow(source, Row(image, y));
    }

    void DecodeRow(const uint8_t* s, QRgb* out) const
    {
        const int w = width_;
        switch (bitCount_) {
        // The leftmost pixel sits in the highest bit, so x = 0 reads bit 7 of byte 0; 4-bit rows
        // likewise take the high nibble first.
        case 1:
            for (int x = 0; x < w; ++x)
                out[x] = lookup_[(s[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            for (int x = 0; x < w; ++x)
                out[x] = lookup_[(s[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
            break;
        case 8:
            for (int x = 0; x < w; ++x)
                out[x] = lookup_[s[x]];
            break;
        case 24:
            for (int x = 0; x < w; ++x, s += 3)
                out[x] = qRgb(s[2], s[1], s[0]);
            break;
        case 16:
            for (int x = 0; x < w; ++x, s += 2)
                out[x] = FromFields(s[0] | s[1] << 8);
            break;
        case 32:
            // s[3] is widened to unsigned 32 bits first; as a promoted int, a value of 128 or more
            // shifted by 24 would not fit.
            for (int x = 0; x < w; ++x, s += 4)
                out[x] = FromFields(s[0] | s[1] << 8 | s[2] << 16 | static_cast<uint32_t>(s[3]) << 24);
            break;
        }
    }

    QRgb FromFields(uint32_t pixel) const
    {
        return qRgb(channels_[0].Extract(pixel), channels_[1].Extract(pixel), channels_[2].Extract(pixel));
    }

    // Run-length data: pixels that the runs skip keep colour 0; runs past the right edge are cut.
    // Without an image the walk only proves that the data hold every command they start.
    void WalkRle(QImage* image)
    {
        if (image)
            image->fill(lookup_[0]);
        const bool four = compression_ == BiRle4;
        size_t at = pixelOffset_;
        int x = 0;
        int y = 0;
        // put advances x past the right edge but writes only inside it; y stays below height_
        // because the loop checks it before each command.
        auto put = [&](uint32_t index) {
            if (image && x < width_)
                Row(*image, y)[x] = lookup_[index];
            ++x;
        };
        // Data that end between commands simply stop the walk, while a command cut off by the end
        // of the data throws through U8 or Need.
        while (y < height_ && at < data_.size()) {
            const uint32_t count = U8(at);
            const uint32_t value = U8(at + 1);
            at += 2;
            // Encoded run: count pixels of one value; in RLE4 the high and low nibbles alternate,
            // so count 5 with 0x12 gives 1 2 1 2 1.
            if (count > 0) {
                for (uint32_t i = 0; i < count; ++i)
                    put(four ? (i & 1 ? value & 0xF : value >> 4) : value);
            } else if (value == 0) {
                // A zero count is an escape: value 0 ends the line, 1 ends the bitmap, 2 moves by
                // the next two bytes, and larger values give that many literal pixels.
                x = 0;
                ++y;
            } else if (value == 1) {
                break;
            } else if (value == 2) {
                x += static_cast<int>(U8(at));
                y += static_cast<int>(U8(at + 1));
                at += 2;
                x = std::min(x, width_);
            } else {
                // Literal pixels take one byte each, or half that rounded up in RLE4, and the run
                // is padded to even length: 5 RLE4 pixels use 3 bytes and advance 4.
                const size_t bytes = four ? (value + 1) / 2 : value;
                Need(at, bytes);
                for (uint32_t i = 0; i < value; ++i) {
                    const uint32_t b = static_cast<uint8_t>(data_[at + (four ? i / 2 : i)]);
                    put(four ? (i & 1 ? b & 0xF : b >> 4) : b);
                }
                at += (bytes + 1) & ~size_t{1};
            }
            x = std::min(x, width_);
        }
    }

    std::string_view data_;
    size_t pixelOffset_ = 0;
    size_t paletteOffset_ = 0;
    size_t paletteEntrySize_ = 4;
    int width_ = 0;
    int height_ = 0;
    bool topDown_ = false;
    uint32_t bitCount_ = 0;
    uint32_t compression_ = BiRgb;
    uint32_t colorsUsed_ = 0;
    std::array<Channel, 3> channels_{};
    std::vector<QRgb> palette_;
    std::array<QRgb, 256> lookup_{};
};

} // namespace

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

// Divides instead of multiplying so width times height cannot overflow; with a budget of 10, 3 x 3
// passes and 3 x 4 fails since 4 > 10 / 3 = 3. A width of zero or less passes.
bool TBitmap::WithinPixelBudget(int64_t width, int64_t height, int64_t maxPixels)
{
    return width <= 0 || height <= maxPixels / width;
}

void TBitmap::CheckPixelBudget(int64_t width, int64_t height, int64_t maxPixels)
{
    if (!WithinPixelBudget(width, height, maxPixels))
        throw EImageTooLarge("The picture has " + std::to_string(width) + " x " + std::to_string(height) +
                             " pixels, more than the program shows");
}

// Clears the palette too, since the new white image has none.
void TBitmap::SetSize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        Clear();
        return;
    }
    image_ = QImage(width, height, QImage::Format_RGB32);
    image_.fill(Qt::white);
    palette_.clear();
}

void TBitmap::Clear()
{
    image_ = QImage();
    palette_.clear();
}

// Decodes into locals first, so a throw leaves the current image and palette as they were.
void TBitmap::LoadFromBmp(std::string_view bytes)
{
    std::vector<uint32_t> palette;
    QImage image = BmpReader(bytes).Decode(palette);
    image_ = std::move(image);
    palette_ = std::move(palette);
}

void TBitmap::LoadFromFile(const std::string& hostPath)
{
    const auto bytes = ReadFileBytes(hostPath);
    if (!bytes)
        throw EImageError("Cannot read " + hostPath);
    LoadFromBmp(*bytes);
}

// Other formats are converted so that the image stays RGB32, the pixel layout FillRect and the
// direct copy of TCanvas write in.
void TBitmap::Assign(QImage image, std::vector<uint32_t> palette)
{
    image_ = image.format() == QImage::Format_RGB32 ? std::move(image)
                                                    : image.convertToFormat(QImage::Format_RGB32);
    palette_ = std::move(palette);
}

// The canvas is made on first use and holds image_ itself; SetSize, Clear, LoadFromBmp and Assign
// reassign that same object, so the canvas then draws on the new image.
TCanvas& TBitmap::Canvas()
{
    if (!canvas_)
        canvas_ = std::make_unique<TCanvas>(image_);
    return *canvas_;
}

} // namespace platform
