#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// GIF files written code by code, so that tests make good streams and precisely broken ones.
namespace imaging_test {

struct GifLayout {
    int width = 1;
    int height = 1;
    std::string version = "89a";
    int globalTableBits = 8; // 2^bits entries; 0 for no global table
    int localTableBits = 0;  // 0 for no local table
    bool interlaced = false;
    int minCodeSize = 8;
    std::string beforeImage; // blocks between the global colour table and the image descriptor
    std::string afterImage;  // bytes between the image data and the trailer
};

using Code = std::pair<uint32_t, int>; // code and its size in bits

// LZW codes of `pixels` (row by row, natural order) as an encoder that starts with a clear code
// writes them. With `clearWhenFull` off, the encoder keeps coding at 12 bits once its table is
// full, as a decoder with deferred clearing would accept.
std::vector<Code> LzwCodes(const std::vector<uint8_t>& pixels, int minCodeSize, bool clearWhenFull = true);

// The GIF of `layout` whose image data are `codes`, in sub-blocks of at most 255 bytes.
std::string GifWithCodes(const GifLayout& layout, const std::vector<Code>& codes);

// The GIF of `layout` showing `pixels` (natural row order; interlaced layouts are reordered).
std::string EncodeGif(const GifLayout& layout, const std::vector<uint8_t>& pixels, bool clearWhenFull = true);

// The colour table entry `index` of a table of 2^bits entries, as 0xRRGGBB.
uint32_t TableColor(int bits, int index);

// Pixel indices below 2^bits, reproducible from `seed`, in runs so that LZW finds strings.
std::vector<uint8_t> SamplePixels(int width, int height, int bits, uint32_t seed);

} // namespace imaging_test
