/*
 * Runs giflib over in-memory bytes in both directions. Decoding goes through DGifOpen, with
 * ReadBytes pulling from a Reader cursor over the input view. Encoding goes through EGifOpen, with
 * WriteBytes appending to a std::string. GiflibDecode keeps only the first saved image, with its
 * local colour table or else the screen's. GiflibEncode builds a full table of TableColor entries
 * and feeds rows to giflib in interlace pass order when asked.
 */
#include "tests/imaging/GiflibReference.h"

#include "tests/imaging/GifBuilder.h"

#include <cstring>
#include <gif_lib.h>

namespace imaging_test {

namespace {

// Cursor over the GIF bytes, handed to giflib through UserData; `at` only grows and never passes
// bytes.size().
struct Reader {
    std::string_view bytes;
    size_t at = 0;
};

int ReadBytes(GifFileType* file, GifByteType* to, int count)
{
    auto* reader = static_cast<Reader*>(file->UserData);
    // Clamps the request to what is left, so a read near the end returns fewer bytes (zero once
    // exhausted) instead of running past the view.
    const size_t n = std::min(static_cast<size_t>(count), reader->bytes.size() - reader->at);
    std::memcpy(to, reader->bytes.data() + reader->at, n);
    reader->at += n;
    return static_cast<int>(n);
}

int WriteBytes(GifFileType* file, const GifByteType* from, int count)
{
    // Reports every byte as written, since the string grows as needed.
    static_cast<std::string*>(file->UserData)->append(reinterpret_cast<const char*>(from), count);
    return count;
}

} // namespace

std::optional<ReferenceImage> GiflibDecode(std::string_view gif)
{
    Reader reader{gif};
    int error = 0;
    GifFileType* file = DGifOpen(&reader, ReadBytes, &error);
    if (!file)
        return std::nullopt;
    std::optional<ReferenceImage> result;
    if (DGifSlurp(file) == GIF_OK && file->ImageCount > 0) {
        const SavedImage& image = file->SavedImages[0];
        // A local table takes precedence over the global one; with neither, `colors` stays empty.
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : file->SColorMap;
        ReferenceImage out;
        out.width = image.ImageDesc.Width;
        out.height = image.ImageDesc.Height;
        // Copies exactly width × height indices from the raster.
        out.indices.assign(image.RasterBits, image.RasterBits + size_t(out.width) * out.height);
        for (int i = 0; map && i < map->ColorCount; ++i)
            out.colors.push_back(uint32_t(map->Colors[i].Red) << 16 | uint32_t(map->Colors[i].Green) << 8 |
                                 map->Colors[i].Blue);
        result = std::move(out);
    }
    // Reached on every path after a successful open, including a failed slurp, which leaves
    // `result` empty.
    DGifCloseFile(file, &error);
    return result;
}

std::string GiflibEncode(int width, int height, int bits, const std::vector<uint8_t>& pixels, bool interlaced)
{
    std::string out;
    int error = 0;
    GifFileType* file = EGifOpen(&out, WriteBytes, &error);
    // A full table of 2^bits entries: bits 3 gives 8 entries, indices 0 to 7, each taken from
    // TableColor.
    std::vector<GifColorType> colors(size_t(1) << bits);
    for (size_t i = 0; i < colors.size(); ++i) {
        const uint32_t rgb = TableColor(bits, static_cast<int>(i));
        colors[i] = {GifByteType(rgb >> 16), GifByteType(rgb >> 8), GifByteType(rgb)};
    }
    ColorMapObject* map = GifMakeMapObject(1 << bits, colors.data());
    EGifPutScreenDesc(file, width, height, 8, 0, map);
    EGifPutImageDesc(file, 0, 0, width, height, interlaced, nullptr);
    // GIF interlace passes: rows 0, 8, 16…, then 4, 12…, then 2, 6…, then 1, 3…; for height 5 the
    // order is 0, 4, 2, 1, 3.
    const int start[] = {0, 4, 2, 1};
    const int step[] = {8, 8, 4, 2};
    // Without interlace only pass 3 runs, with start 0 and step 1, so rows go out in order.
    for (int pass = interlaced ? 0 : 3; pass < 4; ++pass)
        for (int row = interlaced ? start[pass] : 0; row < height; row += interlaced ? step[pass] : 1)
            EGifPutLine(file, const_cast<GifPixelType*>(pixels.data()) + size_t(row) * width, width);
    // `out` holds the finished stream only after the file is closed, so it is returned after this
    // call.
    EGifCloseFile(file, &error);
    GifFreeMapObject(map);
    return out;
}

} // namespace imaging_test
