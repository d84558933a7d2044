/*
 * Builds test fixtures: small hand-assembled files (BMP, GIF, WMF, PNG chunks), pictures drawn
 * pixel by pixel, and encodings of QImages through libjpeg, libpng, libwebp and libheif. Further
 * helpers patch sizes or insert an Exif segment into existing bytes, and ComparePictures measures
 * how far two pictures differ. Put16 and Put32 write little-endian numbers for BMP and WMF,
 * PutBigEndian32 writes PNG's, and Compress is the libjpeg path shared by JpegBytes and
 * CmykJpegBytes. PhotoLikePicture layers ValueNoise textures over Grain's xorshift stream, so a
 * given size and seed always yields the same picture.
 */
#include "tests/imaging/ImageFixtures.h"

#include <QBuffer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <libheif/heif.h>
#include <numeric>
#include <png.h>
#include <stdexcept>
#include <vector>
#include <webp/encode.h>
#include <zlib.h>

namespace imaging_test {

namespace {

// Low byte first; bits above 16 are dropped.
void Put16(std::string& out, uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t value)
{
    // Low half, then high half, so 0x12345678 becomes 78 56 34 12.
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// PNG stores its numbers most significant byte first.
void PutBigEndian32(std::string& out, uint32_t value)
{
    // For example, 13 becomes 00 00 00 0D.
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// Rows of `components` bytes per pixel, compressed with libjpeg's defaults for that colour space;
// a colour picture's luma sampled as given against its chroma.
std::string Compress(int width, int height, int components, J_COLOR_SPACE space,
                     const std::vector<uint8_t>& pixels, int quality, bool progressive = false,
                     QSize lumaSampling = {2, 2})
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    // jpeg_mem_dest allocates this buffer and reports its final size; it is copied out and freed
    // after compression.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Only colour input gets the luma factors; chroma keeps its 1×1 default, so {2,2} halves
    // chroma both ways and {1,1} keeps it at full resolution.
    if (components == 3) {
        cinfo.comp_info[0].h_samp_factor = lumaSampling.width();
        cinfo.comp_info[0].v_samp_factor = lumaSampling.height();
    }
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // `pixels` must hold height × width × components bytes, rows packed without padding.
        auto row = const_cast<JSAMPROW>(pixels.data() + cinfo.next_scanline * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    free(buffer);
    return bytes;
}

} // namespace

std::string BmpBytes(int width, int height, uint32_t rgb)
{
    // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes, stored as 16.
    const int stride = (width * 3 + 3) / 4 * 4;
    const uint32_t pixelBytes = static_cast<uint32_t>(stride * height);
    std::string out = "BM";
    // File size is the 14-byte file header, the 40-byte info header and the pixels: 5 × 2 pixels
    // gives 54 + 32 = 86.
    Put32(out, 14 + 40 + pixelBytes);
    Put32(out, 0);
    // Pixel data starts right after both headers.
    Put32(out, 14 + 40);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    // Compression, image size, both resolutions and both colour counts, all zero.
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each pixel is written blue, green, red.
            out += static_cast<char>(rgb & 0xFF);
            out += static_cast<char>((rgb >> 8) & 0xFF);
            out += static_cast<char>((rgb >> 16) & 0xFF);
        }
        // Pads each row up to the stride.
        out.append(static_cast<size_t>(stride - width * 3), '\0');
    }
    return out;
}

std::string GifBytes()
{
    static const unsigned char gif[] = {'G', 'I',  'F',  '8',  '9', 'a', 1, 0,    1,    0, 0x80, 0,
                                        0,   0xFF, 0xFF, 0xFF, 0,   0,   0, ',',  0,    0, 0,    0,
                                        1,   0,    1,    0,    0,   2,   2, 0x44, 0x01, 0, ';'};
    // sizeof covers the whole array, so the zero bytes inside it are kept.
    return {reinterpret_cast<const char*>(gif), sizeof gif};
}

std::string WmfBytes(int paletteRecords)
{
    std::string out;
    const uint16_t placeable[10] = {0xCDD7, 0x9AC6, 0, 0, 0, 1440, 1440, 1440, 0, 0};
    uint16_t checksum = 0;
    for (uint16_t word : placeable) {
        Put16(out, word);
        // The checksum word is the XOR of the ten words before it.
        checksum ^= word;
    }
    Put16(out, checksum);
    // Header: type 1 (memory), 9 words, version 3.0, the size in words, no objects, largest record 3.
    Put16(out, 1);
    Put16(out, 9);
    Put16(out, 0x0300);
    // Total size in words: the 9-word header, 3 per record, and the 3-word end record; 2 records
    // give 18.
    Put32(out, uint32_t(12 + 3 * paletteRecords));
    Put16(out, 0);
    Put32(out, 3);
    Put16(out, 0);
    for (int record = 0; record < paletteRecords; ++record) {
        Put32(out, 3); // META_CREATEPALETTE without entries
        Put16(out, 0x00F7);
    }
    Put32(out, 3); // end record: 3 words, function 0
    Put16(out, 0);
    return out;
}

QImage PhotographStandIn(int width, int height)
{
    // Red rises from left to right, green from top to bottom, and blue follows an XOR pattern of
    // the coordinates.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x * 255 / width, y * 255 / height, ((x * 7) ^ (y * 13)) & 0xFF);
    }
    return image;
}

QImage TwelveMegapixelPicture()
{
    return PhotographStandIn(4000, 3000);
}

namespace {

// A repeatable stream of pseudo-random numbers (xorshift).
class Grain {
public:
    // A zero seed stays zero under the shifts, so Next would then always return -amplitude.
    explicit Grain(uint32_t seed) : state_(seed) {}
    // -amplitude to amplitude.
    int Next(int amplitude)
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The modulus gives 2·amplitude + 1 outcomes: amplitude 2 yields -2 to 2.
        return static_cast<int>(state_ % static_cast<uint32_t>(2 * amplitude + 1)) - amplitude;
    }

private:
    uint32_t state_;
};

// Random values on a grid of `cell` pixels, blended in between: texture of that scale, -1 to 1.
class ValueNoise {
public:
    // Two extra grid columns and rows let At read the right and lower neighbours at the last
    // pixel; width 100, cell 24 gives 6 columns, and x = 99 reads columns 4 and 5.
    ValueNoise(int width, int height, int cell, uint32_t seed)
        : cell_(cell), columns_(width / cell + 2),
          values_(static_cast<size_t>(columns_) * (height / cell + 2))
    {
        Grain grain(seed);
        for (float& value : values_)
            value = static_cast<float>(grain.Next(1000)) / 1000.0f;
    }
    float At(int x, int y) const
    {
        // x and y must be non-negative and inside the size given to the constructor.
        const int gx = x / cell_, gy = y / cell_;
        const float fx = static_cast<float>(x % cell_) / cell_, fy = static_cast<float>(y % cell_) / cell_;
        const float* top = &values_[static_cast<size_t>(gy) * columns_ + gx];
        const float* bottom = top + columns_;
        // Bilinear blend of the four surrounding grid values; on a grid point (fx = fy = 0) the
        // value is returned exactly.
        return (top[0] * (1 - fx) + top[1] * fx) * (1 - fy) + (bottom[0] * (1 - fx) + bottom[1] * fx) * fy;
    }

private:
    int cell_;
    int columns_;
    std::vector<float> values_;
};

int Clamped(float value)
{
    return std::clamp(static_cast<int>(value), 0, 255);
}

} // namespace

QImage PhotoLikePicture(int width, int height, uint32_t seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The horizon sits at 55% of the height: height 400 gives row 220.
    const int horizon = height * 11 / 20;
    // Each layer and the grain get their own seed, 4·seed + 1 to 4·seed + 4, so they are separate
    // streams.
    const ValueNoise clouds(width, height, std::max(8, width / 24), 4 * seed + 1);
    const ValueNoise grass(width, height, 6, 4 * seed + 2);
    const ValueNoise patches(width, height, std::max(8, width / 60), 4 * seed + 3);
    Grain grain(4 * seed + 4);
    // Buildings stand on the horizon: left, right and top edges, a colour each.
    struct Building {
        int left, right, top;
        QRgb colour;
    };
    // Left and right edges are fractions of the width and tops fractions of the horizon; where
    // buildings overlapped, the later one in the list would win.
    const Building buildings[] = {
        {width * 5 / 100, width * 18 / 100, horizon * 45 / 100, qRgb(150, 120, 100)},
        {width * 22 / 100, width * 30 / 100, horizon * 30 / 100, qRgb(190, 185, 170)},
        {width * 55 / 100, width * 70 / 100, horizon * 55 / 100, qRgb(120, 90, 80)},
        {width * 78 / 100, width * 85 / 100, horizon * 40 / 100, qRgb(200, 200, 205)},
    };
    // Windows are at least 2 pixels in each direction.
    const int windowWidth = std::max(2, width / 120), windowHeight = std::max(2, height / 60);
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            float r, g, b;
            if (y < horizon) {
                const float t = static_cast<float>(y) / horizon;
                // Only positive noise brightens the sky, so clouds appear in patches.
                const float cloud = std::max(0.0f, clouds.At(x, y)) * 90;
                r = 80 + 100 * t + cloud;
                g = 130 + 80 * t + cloud;
                b = 230 - 10 * t + cloud * 0.3f;
                for (const Building& building : buildings) {
                    if (x < building.left || x >= building.right || y < building.top)
                        continue;
                    // Shading runs from 1 at a building's top to 0.7 at the horizon: top 100,
                    // horizon 220, y 160 gives 1 - 0.3 × 60 / 120 = 0.85.
                    const float shade = 1 - 0.3f * (y - building.top) / (horizon - building.top);
                    r = qRed(building.colour) * shade;
                    g = qGreen(building.colour) * shade;
                    b = qBlue(building.colour) * shade;
                    // A pixel is a window when it lies in the second half of both the horizontal
                    // and the vertical period; with windowWidth 3, columns 3–5, 9–11 and so on
                    // from the building's left edge.
                    const bool window = (x - building.left) % (2 * windowWidth) >= windowWidth &&
                                        (y - building.top) % (2 * windowHeight) >= windowHeight;
                    if (window) {
                        r = 60;
                        g = 70;
                        b = 90;
                    }
                }
            } else {
                // t runs from 0 at the horizon towards 1 at the bottom row.
                const float t = static_cast<float>(y - horizon) / (height - horizon);
                const float blade = grass.At(x, y) * 28;
                const float patch = patches.At(x, y) * 30;
                r = 70 + 40 * t + blade + patch;
                g = 120 + 30 * t + blade * 1.2f + patch;
                b = 40 + 10 * t + blade * 0.5f;
            }
            // The same ±2 noise goes to all three channels; one draw per pixel in row order keeps
            // the picture repeatable.
            const int noise = grain.Next(2);
            line[x] = qRgb(Clamped(r + noise), Clamped(g + noise), Clamped(b + noise));
        }
    }
    return image;
}

std::string JpegBytes(const QImage& image, JpegOptions options)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::vector<uint8_t> pixels;
    for (int y = 0; y < rgb.height(); ++y) {
        const uint8_t* line = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            // Grey input is reduced to one qGray byte per pixel; otherwise the three RGB bytes are
            // copied.
            if (options.grey)
                pixels.push_back(static_cast<uint8_t>(qGray(line[3 * x], line[3 * x + 1], line[3 * x + 2])));
            else
                pixels.insert(pixels.end(), line + 3 * x, line + 3 * x + 3);
        }
    }
    // For grey pictures lumaSampling has no effect, since Compress only applies it to three
    // components.
    return Compress(rgb.width(), rgb.height(), options.grey ? 1 : 3, options.grey ? JCS_GRAYSCALE : JCS_RGB,
                    pixels, options.quality, options.progressive, options.lumaSampling);
}

PictureDifference ComparePictures(const QImage& a, const QImage& b)
{
    // `b` must be at least as large as `a`; every pixel of `a` is compared. Rows and columns
    // collect sums of absolute channel differences.
    std::vector<int64_t> rows(static_cast<size_t>(a.height())), columns(static_cast<size_t>(a.width()));
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                rows[y] += std::abs(d);
                columns[x] += std::abs(d);
                largest = std::max(largest, std::abs(d));
            }
        }
    }
    const int64_t total = std::accumulate(rows.begin(), rows.end(), int64_t(0));
    // Mean difference per channel value, the worst row's mean, the worst column's mean and the
    // largest single difference. For a 2 × 1 picture with one red value off by 6: 6/6 = 1, 6/6 =
    // 1, 6/3 = 2 and 6.
    return {static_cast<double>(total) / (3.0 * a.width() * a.height()),
            static_cast<double>(*std::max_element(rows.begin(), rows.end())) / (3.0 * a.width()),
            static_cast<double>(*std::max_element(columns.begin(), columns.end())) / (3.0 * a.height()),
            largest};
}

QImage JpegDecodedAtScale(const std::string& jpeg, int denominator)
{
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
    // The scale must be set after the header is read and before decompression starts.
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned>(denominator);
    // BGRX bytes match Format_RGB32's memory layout on little-endian machines, so scanlines decode
    // straight into the QImage.
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    // The output size is known only once decompression has started.
    QImage image(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                 QImage::Format_RGB32);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

std::string CmykJpegBytes(int width, int height, uint8_t c, uint8_t m, uint8_t y, uint8_t k)
{
    std::vector<uint8_t> pixels;
    // Each sample is stored as 255 minus the given amount, so c = 0 writes 255.
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {static_cast<uint8_t>(255 - c), static_cast<uint8_t>(255 - m),
                                     static_cast<uint8_t>(255 - y), static_cast<uint8_t>(255 - k)});
    return Compress(width, height, 4, JCS_CMYK, pixels, 95);
}

std::string WithJpegSize(std::string jpeg, int width, int height)
{
    // Only a baseline frame marker is searched for; progressive files use a different marker and
    // throw here.
    const size_t frame = jpeg.find("\xFF\xC0");
    if (frame == std::string::npos)
        throw std::logic_error("no baseline frame header");
    // Marker, length (2), precision (1), then height and width, big-endian.
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height & 0xFF);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

std::string WithExifOrientation(const std::string& jpeg, int orientation, bool bigEndian)
{
    // Builds a TIFF block with one directory of two entries and places it in an APP1 segment right
    // after the start-of-image marker.
    std::string tiff;
    auto put16 = [&tiff, bigEndian](uint32_t value) {
        const char high = static_cast<char>((value >> 8) & 0xFF);
        const char low = static_cast<char>(value & 0xFF);
        tiff += bigEndian ? high : low;
        tiff += bigEndian ? low : high;
    };
    auto put32 = [&](uint32_t value) {
        put16(bigEndian ? value >> 16 : value & 0xFFFF);
        put16(bigEndian ? value & 0xFFFF : value >> 16);
    };
    tiff += bigEndian ? "MM" : "II";
    put16(42);
    put32(8); // the first directory follows the header
    // Two entries follow.
    put16(2);
    put16(0x010F); // camera maker, an ASCII text stored elsewhere
    put16(2);
    put32(6);
    // The text is stored at offset 38: an 8-byte header, a 2-byte count, two 12-byte entries and a
    // 4-byte next-directory offset.
    put32(38);
    put16(0x0112);
    // Type SHORT, count 1; the value fills the first two bytes of the 4-byte field and the last
    // two are padding.
    put16(3);
    put32(1);
    put16(static_cast<uint32_t>(orientation));
    put16(0);
    put32(0); // no further directory
    // Six bytes: the five letters and their terminating zero.
    tiff += std::string("Phone", 6);
    const std::string payload = std::string("Exif\0\0", 6) + tiff;
    // The segment length counts its own two length bytes but not the marker.
    const size_t length = payload.size() + 2;
    std::string segment = "\xFF\xE1";
    segment += static_cast<char>(length >> 8);
    segment += static_cast<char>(length & 0xFF);
    // Splices the segment in after the first two bytes, the start-of-image marker.
    return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

QImage QuarterMarkedPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The top-left quarter is red, the rest blue; odd sizes round down, so width 5 gives 2 red
    // columns.
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

std::string PngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw std::runtime_error("Qt wrote no PNG");
    return bytes.toStdString();
}

std::string WithPngSize(std::string png, uint32_t width, uint32_t height)
{
    // Signature (8), then the header chunk: length (4), "IHDR", 13 bytes of data that start with
    // the width and height, and the checksum (4).
    constexpr size_t Data = 16, DataSize = 13;
    std::string header;
    PutBigEndian32(header, width);
    PutBigEndian32(header, height);
    // Keeps the last five bytes of the header data (depth, colour type, compression, filter,
    // interlace) from offset 24.
    header += png.substr(Data + 8, DataSize - 8);
    // Replaces the 25 bytes of the old header chunk at offset 8, and PngChunk supplies the
    // matching checksum.
    return png.replace(8, 4 + 4 + DataSize + 4, PngChunk("IHDR", header));
}

namespace {

void AppendToString(png_structp png, png_bytep data, size_t size)
{
    // libpng write callback; the target string comes from png_set_write_fn.
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

// A fixture that libpng refuses is a fault of the test itself.
[[noreturn]] void PngWritingFailed(png_structp, png_const_charp message)
{
    std::fprintf(stderr, "libpng cannot write the fixture: %s\n", message);
    // Aborts instead of returning, because libpng's error handler must not return.
    std::abort();
}

} // namespace

std::string PatternPng(int width, int height, PngLayout layout)
{
    const bool palette = layout.colourType == PNG_COLOR_TYPE_PALETTE;
    const int channels = layout.colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : layout.colourType == PNG_COLOR_TYPE_RGB     ? 3
                         : layout.colourType == PNG_COLOR_TYPE_GA      ? 2
                                                                       : 1;
    // Depth 4 gives maximum 15 and 16 palette entries; depth 16 caps entries at 256.
    const int maximum = (1 << layout.depth) - 1;
    const int entries = std::min(256, maximum + 1);
    // One sample per pixel below 8 bits (libpng packs them); big-endian pairs at 16.
    const auto sample = [&](int x, int y, int c) {
        if (palette)
            return (x / 3 + 2 * (y / 2)) % entries;
        const int level = (x / 3 + 2 * (y / 2) + c) % 9;
        // Nine levels spread over 0 to maximum: at depth 8, level 4 gives 4 × 255 / 8 = 127.
        const int value = level * maximum / 8;
        // At 16 bits a further 0 to 255 is added so the low bytes vary, capped at maximum.
        return layout.depth == 16 ? std::min(maximum, value + (x * 31 + y * 17) % 256) : value;
    };
    const size_t bytesPerSample = layout.depth == 16 ? 2 : 1;
    // Below 8 bits each sample still takes a whole byte here; png_set_packing packs them on write.
    std::vector<std::vector<png_byte>> rows(height, std::vector<png_byte>(width * channels * bytesPerSample));
    for (int y = 0; y < height; ++y) {
        png_byte* out = rows[y].data();
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                const int value = sample(x, y, c);
                if (bytesPerSample == 2)
                    *out++ = static_cast<png_byte>(value >> 8);
                *out++ = static_cast<png_byte>(value & 0xFF);
            }
        }
    }
    std::vector<png_bytep> rowPointers;
    for (auto& row : rows)
        rowPointers.push_back(row.data());

    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngWritingFailed, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &bytes, AppendToString, nullptr);
    png_set_IHDR(png, info, width, height, layout.depth, layout.colourType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours(entries);
    // Fewer alphas than palette entries: 16 entries get 9, and the remaining entries count as
    // opaque.
    std::vector<png_byte> alphas(entries / 2 + 1);
    if (palette) {
        for (int i = 0; i < entries; ++i)
            colours[i] = {static_cast<png_byte>(i * 97), static_cast<png_byte>(255 - i * 13),
                          static_cast<png_byte>(i * 41 + 7)};
        png_set_PLTE(png, info, colours.data(), entries);
    }
    if (layout.transparency) {
        png_color_16 colour{};
        colour.gray = static_cast<png_uint_16>(sample(0, 0, 0));
        colour.red = static_cast<png_uint_16>(sample(0, 0, 0));
        colour.green = static_cast<png_uint_16>(sample(0, 0, 1));
        colour.blue = static_cast<png_uint_16>(sample(0, 0, 2));
        for (size_t i = 0; i < alphas.size(); ++i)
            alphas[i] = static_cast<png_byte>(255 - i * 255 / alphas.size());
        // Non-palette images get a colour key equal to the first pixel's samples and no alpha
        // list.
        png_set_tRNS(png, info, alphas.data(), palette ? static_cast<int>(alphas.size()) : 0, &colour);
    }
    if (layout.gamma)
        png_set_gAMA_fixed(png, info, static_cast<png_fixed_point>(layout.gamma));
    if (layout.srgb)
        png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    // Packing is set after the info is written and before the rows.
    if (layout.depth < 8)
        png_set_packing(png);
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

std::string PngChunk(std::string_view type, std::string_view data)
{
    std::string chunk;
    PutBigEndian32(chunk, static_cast<uint32_t>(data.size()));
    chunk += type;
    chunk += data;
    // The checksum covers the type and data, not the length.
    PutBigEndian32(chunk, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(chunk.data() + 4),
                                                      static_cast<uInt>(chunk.size() - 4))));
    return chunk;
}

std::string WebpBytes(const QImage& image, bool lossless)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    uint8_t* output = nullptr;
    const auto* pixels = argb.constBits();
    const int stride = static_cast<int>(argb.bytesPerLine());
    // Format_ARGB32 is BGRA in memory on little-endian machines; lossy encoding uses quality 95,
    // and libwebp allocates the output.
    const size_t size = lossless
                            ? WebPEncodeLosslessBGRA(pixels, argb.width(), argb.height(), stride, &output)
                            : WebPEncodeBGRA(pixels, argb.width(), argb.height(), stride, 95, &output);
    std::string bytes(reinterpret_cast<const char*>(output), size);
    WebPFree(output);
    // A size of zero means libwebp failed.
    if (bytes.empty())
        throw std::runtime_error("libwebp wrote no WebP");
    return bytes;
}

std::string HeicBytes(const QImage& image)
{
    if (!heif_have_encoder_for_format(heif_compression_HEVC))
        return {};
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* picture = nullptr;
    heif_image_handle* handle = nullptr;
    std::string bytes;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    heif_encoder_set_lossy_quality(encoder, 95);
    heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &picture);
    heif_image_add_plane(picture, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(rgb.constScanLine(y), rgb.width() * 3, plane + y * stride);
    heif_writer writer{};
    writer.writer_api_version = 1;
    writer.write = [](heif_context*, const void* data, size_t size, void* target) {
        static_cast<std::string*>(target)->append(static_cast<const char*>(data), size);
        return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
    };
    if (heif_context_encode_image(context, picture, encoder, nullptr, &handle).code == heif_error_Ok)
        heif_context_write(context, &writer, &bytes);
    heif_image_handle_release(handle);
    heif_image_release(picture);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
}

} // namespace imaging_test
