#include "imaging/PngDecoder.h"

#include "imaging/PictureBuffer.h"
#include "imaging/RowReducer.h"
#include "platform/Thread.h"

#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <png.h>
#include <sys/stat.h>
#include <vector>

namespace imaging {

namespace {

// Where libpng reads from: a file, read as libpng asks for it, or bytes in memory.
class PngSource {
public:
    explicit PngSource(std::string_view bytes) : bytes_(bytes), size_(bytes.size()) {}
    PngSource(FILE* file, uint64_t size) : file_(file), size_(size) {}

    uint64_t Size() const { return size_; }

    // The next `count` bytes; false when the source ends first.
    bool Read(unsigned char* into, size_t count)
    {
        if (count > size_ - at_)
            return false;
        if (file_) {
            if (std::fread(into, 1, count, file_) != count)
                return false;
        } else {
            std::memcpy(into, bytes_.data() + at_, count);
        }
        at_ += count;
        return true;
    }

    bool MoveTo(uint64_t offset)
    {
        if (offset > size_ || (file_ && fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0))
            return false;
        at_ = offset;
        return true;
    }

private:
    FILE* file_ = nullptr;
    std::string_view bytes_;
    uint64_t size_;
    uint64_t at_ = 0;
};

// libpng takes a chunk's whole claimed length in memory before it finds the file too short for
// it, so a 250-byte file can cost hundreds of megabytes. The chunks up to the image data are
// walked first, and a claim beyond the end of the source is refused.
void CheckChunkLengths(PngSource& source)
{
    constexpr uint64_t SignatureSize = 8;
    constexpr uint64_t HeadSize = 8; // length and type
    constexpr uint64_t CrcSize = 4;
    unsigned char head[HeadSize];
    for (uint64_t at = SignatureSize;
         source.Size() >= at + HeadSize && source.MoveTo(at) && source.Read(head, HeadSize);) {
        if (std::memcmp(head + 4, "IDAT", 4) == 0)
            break;
        const uint64_t length =
            uint64_t(head[0]) << 24 | uint64_t(head[1]) << 16 | uint64_t(head[2]) << 8 | head[3];
        if (length + CrcSize > source.Size() - at - HeadSize)
            throw platform::EImageError("Invalid PNG: a chunk is longer than the file");
        at += HeadSize + length + CrcSize;
    }
    if (!source.MoveTo(0))
        throw platform::EImageError("Invalid PNG: the file cannot be read");
}

// libpng reports errors through OnError, which jumps back to the decoder instead of ending the
// process.
struct PngErrors {
    jmp_buf jump;
    char message[256];
};

// Everything with a destructor lives here, owned by a frame that no error jumps over.
struct PngDecoding {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngErrors errors{};
    int passes = 1;
    QImage image;
    std::optional<TRowReducer> reducer;
    std::vector<uchar> row;

    PngDecoding() = default;
    PngDecoding(const PngDecoding&) = delete;
    PngDecoding& operator=(const PngDecoding&) = delete;
    ~PngDecoding() { png_destroy_read_struct(&png, &info, nullptr); }
};

[[noreturn]] void OnError(png_structp png, png_const_charp text)
{
    auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
    std::snprintf(errors->message, sizeof errors->message, "Invalid PNG: %s", text);
    std::longjmp(errors->jump, 1);
}

// Damaged data that libpng can pass over (a bad ancillary chunk) is passed over.
void OnWarning(png_structp, png_const_charp) {}

void ReadFromSource(png_structp png, png_bytep into, size_t count)
{
    if (!static_cast<PngSource*>(png_get_io_ptr(png))->Read(into, count))
        png_error(png, "the file ends too early");
}

// The chunks that bear on the colours; libpng passes over every other ancillary one unread.
constexpr png_byte ColourChunks[] = {'b', 'K', 'G', 'D', 0, 'c', 'H', 'R', 'M', 0, 'g', 'A', 'M', 'A', 0,
                                     'i', 'C', 'C', 'P', 0, 's', 'B', 'I', 'T', 0, 's', 'R', 'G', 'B', 0};

// Reads up to the image data and has libpng turn every colour type and depth into 8-bit B, G, R,
// A rows. An error jumps back into this frame, so nothing here has a destructor.
bool ReadHeader(PngDecoding& d, PngSource& source)
{
    if (setjmp(d.errors.jump))
        return false;
    png_set_read_fn(d.png, &source, ReadFromSource);
    png_set_benign_errors(d.png, 1);
    png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_AS_DEFAULT, ColourChunks, sizeof ColourChunks / 5);
    png_read_info(d.png, d.info);

    const int type = png_get_color_type(d.png, d.info);
    const int depth = png_get_bit_depth(d.png, d.info);
    png_set_expand(d.png); // palettes, grey below 8 bits and transparent colours
    if (!(type & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(d.png);
    // Samples without a gamma of their own count as sRGB at 8 bits and as linear at 16; the first
    // call sets that default, the second the sRGB of the result.
    png_set_alpha_mode_fixed(d.png, PNG_ALPHA_PNG, depth == 16 ? PNG_GAMMA_LINEAR : PNG_DEFAULT_sRGB);
    png_set_alpha_mode_fixed(d.png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    if (depth == 16)
        png_set_scale_16(d.png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(d.png, d.info, PNG_INFO_tRNS))
        png_set_add_alpha(d.png, 0xFF, PNG_FILLER_AFTER);
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "32-bit ARGB pixels are B, G, R, A in memory");
    png_set_bgr(d.png);
    d.passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    if (png_get_rowbytes(d.png, d.info) != size_t{png_get_image_width(d.png, d.info)} * 4)
        png_error(d.png, "the rows do not come out as 32-bit pixels");
    return true;
}

// Reads every row of every pass, each put over white once complete and handed to the reducer
// when there is one. An error or a stop jumps back into this frame, so nothing here has a
// destructor.
bool ReadRows(PngDecoding& d)
{
    if (setjmp(d.errors.jump))
        return false;
    const int width = static_cast<int>(png_get_image_width(d.png, d.info));
    const int height = static_cast<int>(png_get_image_height(d.png, d.info));
    for (int pass = 0; pass < d.passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            if (platform::StopRequested()) {
                std::snprintf(d.errors.message, sizeof d.errors.message, "The PNG decoding was stopped");
                std::longjmp(d.errors.jump, 1);
            }
            uchar* row = d.reducer ? d.row.data() : d.image.scanLine(y);
            png_read_row(d.png, row, nullptr);
            if (pass == d.passes - 1) {
                RowOverWhite(row, width);
                if (d.reducer)
                    d.reducer->AddRow(row);
            }
        }
    }
    return true;
}

QImage Decode(PngSource& source, const DecodeOptions& options)
{
    CheckChunkLengths(source);
    PngDecoding d;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d.errors, OnError, OnWarning);
    if (d.png)
        d.info = png_create_info_struct(d.png);
    if (!d.info)
        throw platform::EImageError("Not enough memory for the PNG decoder");
    if (!ReadHeader(d, source))
        throw platform::EImageError(d.errors.message);

    const png_uint_32 width = png_get_image_width(d.png, d.info);
    const png_uint_32 height = png_get_image_height(d.png, d.info);
    platform::TBitmap::CheckPixelBudget(width, height, options.maxPixels);
    const QSize size(static_cast<int>(width), static_cast<int>(height));
    const QSize keep = KeptSize(size, options.screen);
    if (keep == size || d.passes > 1) {
        d.image = AllocatePicture(width, height, options, QImage::Format_RGB32);
    } else {
        d.reducer.emplace(size, keep);
        d.row.resize(size_t{width} * 4);
    }
    if (!ReadRows(d))
        throw platform::EImageError(d.errors.message);
    return d.reducer ? d.reducer->Result() : ReducedTo(std::move(d.image), keep);
}

} // namespace

QImage DecodePng(std::string_view bytes, const DecodeOptions& options)
{
    PngSource source(bytes);
    return Decode(source, options);
}

QImage DecodePngFile(const std::string& hostPath, const DecodeOptions& options)
{
    FILE* file = std::fopen(hostPath.c_str(), "rb");
    struct stat status {};
    if (!file || fstat(fileno(file), &status) != 0) {
        const std::string reason = std::strerror(errno);
        if (file)
            std::fclose(file);
        throw platform::EImageError("The PNG file cannot be opened: " + reason);
    }
    try {
        PngSource source(file, static_cast<uint64_t>(status.st_size));
        QImage image = Decode(source, options);
        std::fclose(file);
        return image;
    } catch (...) {
        std::fclose(file);
        throw;
    }
}

} // namespace imaging
