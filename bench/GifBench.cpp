/*
 * Compares how fast imaging::TGif and giflib decode the same GIF bytes, for a generated 1920 x
 * 1080 picture, a 64 x 64 tile and the 39 built-in background tiles, and times TBitmap loading BMP
 * data at 8 and 24 bits per pixel. Each picture is built once and kept in a function-local static.
 * Giflib reads from memory through the Read callback, which moves a Reader cursor along the
 * string. The 8-bit BMP is TGif's own decoding of the 1080p GIF, so the BMP load figures can be
 * set against the GIF figures.
 */
#include "imaging/Gif.h"
#include "platform/Bitmap.h"
#include "tests/imaging/GiflibReference.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gif_lib.h>

namespace {

// A smooth 256-colour picture with some noise, as a dithered photo or rendering looks to LZW.
std::vector<uint8_t> Picture(int width, int height, int colors)
{
    std::vector<uint8_t> pixels(size_t(width) * height);
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A linear congruential step with the usual rand constants; bits 16 and up, taken
            // modulo 7, add 0 to 6 to each pixel.
            noise = noise * 1103515245 + 12345;
            const double value = 96 * std::sin(x * 0.013) + 80 * std::cos(y * 0.021 + x * 0.004) +
                                 40 * std::sin((x + y) * 0.05) + ((noise >> 16) % 7);
            // fabs and then modulo `colors` keep each index in [0, colors); for example a value of
            // -130.4 with 64 colours gives 130 % 64 = 2.
            pixels[size_t(y) * width + x] = static_cast<uint8_t>(int(std::fabs(value)) % colors);
        }
    return pixels;
}

const std::string& Gif1080p()
{
    // 8 bits per pixel fits 256 colours; the tile below uses 6 bits for its 64 colours.
    static const std::string gif = imaging_test::GiflibEncode(1920, 1080, 8, Picture(1920, 1080, 256), false);
    return gif;
}

const std::string& GifTile()
{
    static const std::string gif = imaging_test::GiflibEncode(64, 64, 6, Picture(64, 64, 64), false);
    return gif;
}

// The built-in background tiles, BACK1 to BACK39.
const std::vector<std::string>& Tiles()
{
    static const std::vector<std::string> tiles = [] {
        std::vector<std::string> out;
        for (int i = 1; i <= 39; ++i) {
            std::ifstream in(std::filesystem::path(MIROVANE_SOURCE_DIR) / "resources/gif" /
                                 ("BACK" + std::to_string(i) + ".gif"),
                             std::ios::binary);
            out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return out;
    }();
    return tiles;
}

// A cursor over an in-memory GIF, handed to giflib as UserData; `at` counts the bytes already
// given out.
struct Reader {
    const std::string* bytes;
    size_t at;
};

int Read(GifFileType* file, GifByteType* to, int count)
{
    auto* reader = static_cast<Reader*>(file->UserData);
    // A read is clamped to what remains, so at the end of the data it copies nothing and returns
    // 0.
    const size_t n = std::min(size_t(count), reader->bytes->size() - reader->at);
    std::memcpy(to, reader->bytes->data() + reader->at, n);
    reader->at += n;
    return int(n);
}

void Giflib(benchmark::State& state, const std::string& gif)
{
    for (auto _ : state) {
        Reader reader{&gif, 0};
        int error = 0;
        GifFileType* file = DGifOpen(&reader, Read, &error);
        if (DGifSlurp(file) != GIF_OK)
            state.SkipWithError("giflib failed");
        // Uses the first frame's pixels so that the decode cannot be optimised away.
        benchmark::DoNotOptimize(file->SavedImages[0].RasterBits);
        DGifCloseFile(file, &error);
    }
    state.counters["bytes"] = double(gif.size());
}

// GIF to a bitmap of RGB pixels, through the BMP the decoder writes.
void Ours(benchmark::State& state, const std::string& gif)
{
    for (auto _ : state) {
        platform::TBitmap bitmap;
        imaging::TGif().LoadFromBytes(gif, bitmap);
        benchmark::DoNotOptimize(bitmap.Image().constBits());
    }
}

void BmpLoad(benchmark::State& state, const std::string& bmp)
{
    for (auto _ : state) {
        platform::TBitmap bitmap;
        bitmap.LoadFromBmp(bmp);
        benchmark::DoNotOptimize(bitmap.Image().constBits());
    }
    state.counters["bytes"] = double(bmp.size());
}

std::string Bmp24(int width, int height)
{
    // Each BMP row is padded to a multiple of 4 bytes: width 5 gives 15 bytes, rounded to 16, and
    // 1920 gives 5760, which needs no padding.
    const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
    // 54 bytes are the 14-byte file header plus the 40-byte info header.
    std::string bmp(54 + stride * height, '\0');
    auto put = [&bmp](size_t at, uint32_t value) { std::memcpy(bmp.data() + at, &value, 4); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, uint32_t(bmp.size()));
    put(10, 54);
    put(14, 40);
    put(18, uint32_t(width));
    put(22, uint32_t(height));
    // The plane count (1) at offset 26 and the bit depth (24) at offset 28 are packed into one
    // 32-bit write.
    put(26, 1 | 24 << 16);
    // The bytes at i * 7 fill the pixels with varied data rather than zeros.
    for (size_t i = 54; i < bmp.size(); ++i)
        bmp[i] = static_cast<char>(i * 7);
    return bmp;
}

void BM_Gif1080p_Ours(benchmark::State& state)
{
    Ours(state, Gif1080p());
}
void BM_Gif1080p_Giflib(benchmark::State& state)
{
    Giflib(state, Gif1080p());
}
void BM_GifTile64_Ours(benchmark::State& state)
{
    Ours(state, GifTile());
}
void BM_GifTile64_Giflib(benchmark::State& state)
{
    Giflib(state, GifTile());
}
void BM_BuiltInTiles_Ours(benchmark::State& state)
{
    // Tiles() reads the 39 files on its first call, which falls inside the first timed iteration.
    for (auto _ : state)
        for (const std::string& tile : Tiles()) {
            platform::TBitmap bitmap;
            imaging::TGif().LoadFromBytes(tile, bitmap);
            benchmark::DoNotOptimize(bitmap.Image().constBits());
        }
}
void BM_BuiltInTiles_Giflib(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& tile : Tiles()) {
            Reader reader{&tile, 0};
            int error = 0;
            GifFileType* file = DGifOpen(&reader, Read, &error);
            if (DGifSlurp(file) != GIF_OK)
                state.SkipWithError("giflib failed");
            DGifCloseFile(file, &error);
        }
}
void BM_Bmp1080p_8bit(benchmark::State& state)
{
    // The decoder's own BMP, made once, so this load matches the one that Ours times.
    static const std::string bmp = imaging::TGif().DecodeToBmp(Gif1080p());
    BmpLoad(state, bmp);
}
void BM_Bmp1080p_24bit(benchmark::State& state)
{
    static const std::string bmp = Bmp24(1920, 1080);
    BmpLoad(state, bmp);
}

} // namespace

BENCHMARK(BM_Gif1080p_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gif1080p_Giflib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifTile64_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GifTile64_Giflib)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuiltInTiles_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuiltInTiles_Giflib)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bmp1080p_8bit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bmp1080p_24bit)->Unit(benchmark::kMillisecond);
