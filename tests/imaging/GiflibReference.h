#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// giflib as the reference decoder and as a second encoder, for tests and benchmarks only.
namespace imaging_test {

struct ReferenceImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices; // natural row order
    std::vector<uint32_t> colors; // table in use, 0xRRGGBB
};

// The first image of `gif` as giflib's DGifSlurp reads it; none when giflib refuses the file.
std::optional<ReferenceImage> GiflibDecode(std::string_view gif);

// `pixels` (natural row order) written by giflib with a table of 2^bits `TableColor` entries.
std::string GiflibEncode(int width, int height, int bits, const std::vector<uint8_t>& pixels,
                         bool interlaced);

} // namespace imaging_test
