#include "tests/imaging/ImageFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <stdexcept>
#include <vector>

namespace imaging_test {

namespace {

void Put16(std::string& out, uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Rows of `components` bytes per pixel, compressed with libjpeg's defaults for that colour space.
std::string Compress(int width, int height, int components, J_COLOR_SPACE space,
                     const std::vector<uint8_t>& pixels, int quality, bool progressive = false)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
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
    const int stride = (width * 3 + 3) / 4 * 4;
    const uint32_t pixelBytes = static_cast<uint32_t>(stride * height);
    std::string out = "BM";
    Put32(out, 14 + 40 + pixelBytes);
    Put32(out, 0);
    Put32(out, 14 + 40);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out += static_cast<char>(rgb & 0xFF);
            out += static_cast<char>((rgb >> 8) & 0xFF);
            out += static_cast<char>((rgb >> 16) & 0xFF);
        }
        out.append(static_cast<size_t>(stride - width * 3), '\0');
    }
    return out;
}

std::string GifBytes()
{
    static const unsigned char gif[] = {'G', 'I',  'F',  '8',  '9', 'a', 1, 0,    1,    0, 0x80, 0,
                                        0,   0xFF, 0xFF, 0xFF, 0,   0,   0, ',',  0,    0, 0,    0,
                                        1,   0,    1,    0,    0,   2,   2, 0x44, 0x01, 0, ';'};
    return {reinterpret_cast<const char*>(gif), sizeof gif};
}

std::string WmfBytes(int paletteRecords)
{
    std::string out;
    const uint16_t placeable[10] = {0xCDD7, 0x9AC6, 0, 0, 0, 1440, 1440, 1440, 0, 0};
    uint16_t checksum = 0;
    for (uint16_t word : placeable) {
        Put16(out, word);
        checksum ^= word;
    }
    Put16(out, checksum);
    // Header: type 1 (memory), 9 words, version 3.0, the size in words, no objects, largest record 3.
    Put16(out, 1);
    Put16(out, 9);
    Put16(out, 0x0300);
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

QImage TwelveMegapixelPicture()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(x * 255 / 4000, y * 255 / 3000, ((x * 7) ^ (y * 13)) & 0xFF);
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
            if (options.grey)
                pixels.push_back(static_cast<uint8_t>(qGray(line[3 * x], line[3 * x + 1], line[3 * x + 2])));
            else
                pixels.insert(pixels.end(), line + 3 * x, line + 3 * x + 3);
        }
    }
    return Compress(rgb.width(), rgb.height(), options.grey ? 1 : 3, options.grey ? JCS_GRAYSCALE : JCS_RGB,
                    pixels, options.quality, options.progressive);
}

std::string CmykJpegBytes(int width, int height, uint8_t c, uint8_t m, uint8_t y, uint8_t k)
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {static_cast<uint8_t>(255 - c), static_cast<uint8_t>(255 - m),
                                     static_cast<uint8_t>(255 - y), static_cast<uint8_t>(255 - k)});
    return Compress(width, height, 4, JCS_CMYK, pixels, 95);
}

std::string WithJpegSize(std::string jpeg, int width, int height)
{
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

} // namespace imaging_test
