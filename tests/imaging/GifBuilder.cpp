/*
 * Builds GIF files byte by byte for the decoder tests. An LZW encoder also tracks the code width
 * its decoder will read, and a packer writes any list of codes into image sub-blocks. Helpers
 * provide colour tables, sample pixels and interlaced row order. EncodeGif chains the interlace
 * reordering, LzwCodes and GifWithCodes, while GifWithCodes alone lets a test hand-write malformed
 * code streams.
 */
#include "tests/imaging/GifBuilder.h"

#include <map>
#include <random>

namespace imaging_test {

namespace {

// Little-endian, the byte order of every 16-bit GIF field.
void Put16(std::string& out, uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void PutTable(std::string& out, int bits)
{
    for (int i = 0; i < (1 << bits); ++i) {
        const uint32_t rgb = TableColor(bits, i);
        out += static_cast<char>(rgb >> 16);
        out += static_cast<char>((rgb >> 8) & 0xFF);
        out += static_cast<char>(rgb & 0xFF);
    }
}

// Rows of an interlaced image in the order the passes store them.
std::vector<uint8_t> InterlaceOrder(const std::vector<uint8_t>& pixels, int width, int height)
{
    std::vector<uint8_t> out;
    // Pass 1 takes every 8th row from 0, pass 2 every 8th from 4, pass 3 every 4th from 2 and pass
    // 4 every 2nd from 1; for height 5 the stored order is rows 0, 4, 2, 1, 3.
    const int start[] = {0, 4, 2, 1};
    const int step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int row = start[pass]; row < height; row += step[pass])
            out.insert(out.end(), pixels.begin() + row * width, pixels.begin() + (row + 1) * width);
    return out;
}

} // namespace

uint32_t TableColor(int bits, int index)
{
    // Distinct, irregular colours, so a wrong index shows as a wrong colour.
    const uint32_t x = static_cast<uint32_t>(index) * 2654435761u + static_cast<uint32_t>(bits);
    // Index and table size are mixed so that neighbouring entries differ; index 0 of a 2-bit table
    // gives x = 2 and so colour 0x000000.
    return (x >> 8) & 0xFFFFFF;
}

std::vector<uint8_t> SamplePixels(int width, int height, int bits, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    uint8_t value = 0;
    for (auto& pixel : pixels) {
        // About one pixel in four draws a new index; the rest repeat the last one.
        if (random() % 4 == 0)
            value = static_cast<uint8_t>(random() % (1u << bits));
        pixel = value;
    }
    return pixels;
}

std::vector<Code> LzwCodes(const std::vector<uint8_t>& pixels, int minCodeSize, bool clearWhenFull)
{
    const uint32_t clear = 1u << minCodeSize;
    const uint32_t end = clear + 1;
    std::vector<Code> codes;
    std::map<std::pair<uint32_t, uint8_t>, uint32_t> table;
    uint32_t next = end + 1;
    // The size the decoder reads with: it adds its entries one code behind the encoder.
    int size = minCodeSize + 1;
    uint32_t decoderNext = end + 1;
    bool firstAfterClear = true;

    // Each code is recorded at the decoder's current width, then the width moves as the decoder's
    // would. It adds no entry after the first code following a clear, then one per code up to
    // 4096. With minimum size 2 (clear 4, end 5), the second code lifts the next entry to 7 and
    // the third to 8. The fourth code is therefore written with 4 bits.
    auto put = [&](uint32_t code) {
        codes.emplace_back(code, size);
        if (code == clear) {
            size = minCodeSize + 1;
            decoderNext = end + 1;
            firstAfterClear = true;
            table.clear();
            next = end + 1;
        } else if (firstAfterClear) {
            firstAfterClear = false;
        } else if (decoderNext < 4096) {
            ++decoderNext;
            if (decoderNext >= (1u << size) && size < 12)
                ++size;
        }
    };

    put(clear);
    if (!pixels.empty()) {
        uint32_t prefix = pixels[0];
        for (size_t i = 1; i < pixels.size(); ++i) {
            const auto found = table.find({prefix, pixels[i]});
            if (found != table.end()) {
                prefix = found->second;
                continue;
            }
            put(prefix);
            if (next < 4096)
                table[{prefix, pixels[i]}] = next++;
            // Emits the clear right after the 4096th entry; put then resets the table and the
            // width.
            if (next == 4096 && clearWhenFull)
                put(clear);
            prefix = pixels[i];
        }
        put(prefix);
    }
    put(end);
    return codes;
}

std::string GifWithCodes(const GifLayout& layout, const std::vector<Code>& codes)
{
    std::string out = "GIF" + layout.version;
    Put16(out, static_cast<uint32_t>(layout.width));
    Put16(out, static_cast<uint32_t>(layout.height));
    // 0x80 flags a global table, 0x70 sets the colour resolution bits, and the low three bits hold
    // the table size as bits - 1. The two zeros that follow are the background index and the
    // aspect ratio.
    out += static_cast<char>(layout.globalTableBits > 0 ? 0x80 | 0x70 | (layout.globalTableBits - 1) : 0x70);
    out += '\0';
    out += '\0';
    if (layout.globalTableBits > 0)
        PutTable(out, layout.globalTableBits);
    out += layout.beforeImage;

    out += ',';
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint32_t>(layout.width));
    Put16(out, static_cast<uint32_t>(layout.height));
    uint8_t packed = layout.interlaced ? 0x40 : 0;
    if (layout.localTableBits > 0)
        packed |= 0x80 | (layout.localTableBits - 1);
    out += static_cast<char>(packed);
    if (layout.localTableBits > 0)
        PutTable(out, layout.localTableBits);

    // Written as given, even out of range, so tests can offer sizes a decoder should refuse.
    out += static_cast<char>(layout.minCodeSize);
    std::string data;
    uint32_t bits = 0;
    int held = 0;
    for (const auto& [code, size] : codes) {
        // Codes go in least significant bit first; fewer than 8 bits stay held, so a 12-bit code
        // never takes the buffer past 20 bits.
        bits |= code << held;
        held += size;
        while (held >= 8) {
            data += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            held -= 8;
        }
    }
    if (held > 0)
        data += static_cast<char>(bits & 0xFF);
    for (size_t at = 0; at < data.size(); at += 255) {
        const std::string block = data.substr(at, 255);
        out += static_cast<char>(block.size());
        out += block;
    }
    out += '\0';
    out += layout.afterImage;
    out += ';';
    return out;
}

std::string EncodeGif(const GifLayout& layout, const std::vector<uint8_t>& pixels, bool clearWhenFull)
{
    const auto stream = layout.interlaced ? InterlaceOrder(pixels, layout.width, layout.height) : pixels;
    return GifWithCodes(layout, LzwCodes(stream, layout.minCodeSize, clearWhenFull));
}

} // namespace imaging_test
