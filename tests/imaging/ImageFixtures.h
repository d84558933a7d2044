#pragma once

#include <QImage>
#include <cstdint>
#include <string>
#include <string_view>

// Small image files built in memory, so that the loading tests need no stored samples.
namespace imaging_test {

// An uncompressed 24-bit Windows bitmap filled with one colour (0xRRGGBB).
std::string BmpBytes(int width, int height, uint32_t rgb);

// A 1 x 1 GIF89a with a two-colour global table.
std::string GifBytes();

// A placeable Windows metafile holding its header, `paletteRecords` of the smallest records that
// make an object (enough of them make a drawing many times the file's size) and the end record.
std::string WmfBytes(int paletteRecords = 0);

struct JpegOptions {
    int quality = 95;
    bool grey = false;
    bool progressive = false;
    // Luma samples across and down per chroma sample: {2, 2} is 4:2:0, {2, 1} 4:2:2, {1, 1} 4:4:4.
    QSize lumaSampling{2, 2};
};

// A photograph stand-in: smooth gradients with fine detail, so that an entropy coder has real
// work; the twelve-megapixel one is 4000 x 3000.
QImage PhotographStandIn(int width, int height);
QImage TwelveMegapixelPicture();

// A picture with what a camera photo holds: a smooth sky, buildings with hard edges and rows of
// windows, a field of fine texture and a little sensor grain everywhere. Compressed like a phone
// does (4:2:0, quality 90) it takes about as many bytes per pixel as a photo; the stand-in above,
// whose fine detail is a full-range pattern, takes several times more. Other seeds give other
// clouds and textures.
QImage PhotoLikePicture(int width, int height, uint32_t seed = 0);

// The image compressed by libjpeg.
std::string JpegBytes(const QImage& image, JpegOptions options = {});

// How far two pictures of one size are apart, in steps per channel: on average, at the most, and
// on average along the row and the column that differ most.
struct PictureDifference {
    double mean, worstRow, worstColumn;
    int largest;
};
PictureDifference ComparePictures(const QImage& a, const QImage& b);

// A colour JPEG decoded by libjpeg, reduced in its DCT by 1 / `denominator` (1, 2, 4 or 8).
QImage JpegDecodedAtScale(const std::string& jpeg, int denominator);

// A CMYK JPEG with an Adobe marker (inverted values, as Adobe applications write them), every
// pixel the given ink amounts.
std::string CmykJpegBytes(int width, int height, uint8_t c, uint8_t m, uint8_t y, uint8_t k);

// The JPEG with the width and height of its frame header replaced.
std::string WithJpegSize(std::string jpeg, int width, int height);

// The JPEG with an APP1 segment behind its start marker holding an EXIF directory whose second
// entry is the orientation tag, in Intel or Motorola byte order, as phones write it.
std::string WithExifOrientation(const std::string& jpeg, int orientation, bool bigEndian = false);

// Red top-left quarter, blue elsewhere: every turn and mirroring of it looks different.
QImage QuarterMarkedPicture(int width, int height);

// The image as a PNG (Qt's writer), a WebP (libwebp; lossless keeps every value) and a HEIC
// (libheif with its HEVC encoder; empty when the system has none).
std::string PngBytes(const QImage& image);
// The PNG with the width and height of its header replaced, its checksum made good.
std::string WithPngSize(std::string png, uint32_t width, uint32_t height);
std::string WebpBytes(const QImage& image, bool lossless);

// How PatternPng writes its file.
struct PngLayout {
    int colourType = 2; // PNG_COLOR_TYPE_*: 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    int depth = 8;
    bool interlaced = false;
    // A tRNS chunk: the colour of the top-left pixel, which recurs, is transparent; for a palette
    // the first half of the entries get falling alpha.
    bool transparency = false;
    uint32_t gamma = 0; // a gAMA chunk of this gamma (100000 is 1.0) when not 0
    bool srgb = false;  // an sRGB chunk
};

// A PNG written by libpng in `layout`, its samples running through nine levels from none to full
// in small blocks that differ per channel (alpha included), at 16 bits with varying low bytes.
std::string PatternPng(int width, int height, PngLayout layout);

// A PNG chunk of `type` holding `data`, with its checksum.
std::string PngChunk(std::string_view type, std::string_view data);
std::string HeicBytes(const QImage& image);

} // namespace imaging_test
