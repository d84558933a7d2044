#include "imaging/JpegDecoder.h"

#include "imaging/ExifOrientation.h"
#include "imaging/PictureBuffer.h"
#include "imaging/RowReducer.h"
#include "imaging/WiderVectors.h"
#include "platform/Thread.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace imaging {

namespace {

// A progressive file may hold any number of scans, each of which passes over the whole image;
// real files have a dozen, forged ones thousands, which would take minutes.
constexpr int MaxScans = 500;

// libjpeg reports errors through this manager; it jumps back to the decoder instead of ending
// the process.
struct JpegErrors {
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool tooLarge;
};

struct JpegDecoding {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    jpeg_progress_mgr progress;
    QImage image;
    std::optional<TRowReducer> reducer;
    // A YCbCr picture is reduced plane by plane: Y, Cb, Cr.
    std::optional<TRowReducer> planes[3];
    int orientation = 1;
    QSize keepStored;
};

[[noreturn]] void Fail(j_common_ptr cinfo, const char* text)
{
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    std::snprintf(errors->message, sizeof errors->message, "%s", text);
    std::longjmp(errors->jump, 1);
}

[[noreturn]] void OnError(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    cinfo->err->format_message(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings about damaged data are passed over, as libjpeg does, but a file that ends early is
// an error: otherwise its missing part would show as grey.
void OnMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        OnError(cinfo);
}

// libjpeg calls this as it goes, row by row: a large picture stops as soon as its thread is to end.
void OnProgress(j_common_ptr cinfo)
{
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number > MaxScans)
        Fail(cinfo, "Too many scans in a progressive JPEG");
    if (platform::StopRequested())
        Fail(cinfo, "The JPEG decoding was stopped");
}

// Adobe applications store CMYK inverted; others store it plainly.
void CmykToRgb(const JSAMPLE* cmyk, QRgb* rgb, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        rgb[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

// libjpeg's own file source reads 4 KB at a time; its entropy decoder takes a much faster path
// while a few KB more than a row of blocks needs are buffered, so this source reads 64 KB.
constexpr size_t ReadSize = 64 * 1024;

struct FileSource {
    jpeg_source_mgr manager;
    FILE* file;
    JOCTET* buffer;
};

void StartReading(j_decompress_ptr) {}

boolean FillBuffer(j_decompress_ptr cinfo)
{
    auto* source = reinterpret_cast<FileSource*>(cinfo->src);
    size_t read = std::fread(source->buffer, 1, ReadSize, source->file);
    if (read == 0) {
        // As libjpeg's own source does: warn, then end the picture.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        read = 2;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = read;
    return TRUE;
}

void SkipBytes(j_decompress_ptr cinfo, long count)
{
    jpeg_source_mgr* source = cinfo->src;
    if (count <= 0)
        return;
    while (static_cast<size_t>(count) > source->bytes_in_buffer) {
        count -= static_cast<long>(source->bytes_in_buffer);
        FillBuffer(cinfo);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}

void StopReading(j_decompress_ptr) {}

void ReadFromFile(j_decompress_ptr cinfo, FILE* file)
{
    const auto permanent = [cinfo](size_t size) {
        return cinfo->mem->alloc_small(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, size);
    };
    auto* source = static_cast<FileSource*>(permanent(sizeof(FileSource)));
    source->file = file;
    source->buffer = static_cast<JOCTET*>(permanent(ReadSize));
    source->manager = {};
    source->manager.init_source = StartReading;
    source->manager.fill_input_buffer = FillBuffer;
    source->manager.skip_input_data = SkipBytes;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = StopReading;
    cinfo->src = &source->manager;
}

int OrientationOf(const jpeg_decompress_struct& cinfo)
{
    for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1)
            return ExifOrientation({reinterpret_cast<const char*>(marker->data), marker->data_length});
    }
    return 1;
}

// Whether libjpeg can hand over the picture as planes of Y, Cb and Cr instead of colour rows:
// YCbCr with the chroma sampled as often as the luma down the picture and as often or half as
// often across, as libjpeg makes it at this scale. That takes the sampling of nearly all photos,
// 4:2:0 (whose chroma libjpeg makes at the luma's size when it reduces the picture), 4:2:2 and
// 4:4:4. Call it once the output size is calculated, which sets the planes' scaling.
bool TakesPlanes(const jpeg_decompress_struct& cinfo)
{
    if (cinfo.jpeg_color_space != JCS_YCbCr || cinfo.num_components != 3)
        return false;
    const jpeg_component_info& luma = cinfo.comp_info[0];
    for (int c = 1; c < 3; ++c) {
        const jpeg_component_info& chroma = cinfo.comp_info[c];
        if (chroma.h_samp_factor != 1 || chroma.v_samp_factor != 1 ||
            luma.v_samp_factor * luma.DCT_scaled_size != chroma.DCT_scaled_size)
            return false;
        const int across = luma.h_samp_factor * luma.DCT_scaled_size;
        if (across != chroma.DCT_scaled_size && across != 2 * chroma.DCT_scaled_size)
            return false;
        if (chroma.downsampled_height != luma.downsampled_height ||
            chroma.downsampled_width > luma.downsampled_width ||
            2 * chroma.downsampled_width < luma.downsampled_width)
            return false;
    }
    return true;
}

// A chroma row of half the luma's samples across, doubled as libjpeg's smooth upsampling does:
// each sample made of three quarters of the one it lies in and a quarter of the nearest other.
void DoubledAcross(const JSAMPLE* row, int samples, JSAMPLE* doubled)
{
    for (int i = 0; i < samples; ++i) {
        const int near = 3 * row[i];
        doubled[2 * i] = static_cast<JSAMPLE>((near + row[std::max(i - 1, 0)] + 1) >> 2);
        doubled[2 * i + 1] = static_cast<JSAMPLE>((near + row[std::min(i + 1, samples - 1)] + 2) >> 2);
    }
}

// Reads the planes libjpeg makes, a row of blocks at a time, into their reducers, each of which
// takes rows of the luma's size.
void ReadPlanes(JpegDecoding& d)
{
    jpeg_decompress_struct& cinfo = d.cinfo;
    const auto common = reinterpret_cast<j_common_ptr>(&cinfo);
    const JDIMENSION lumaWidth = cinfo.comp_info[0].downsampled_width;
    JSAMPARRAY rows[3];
    JSAMPROW doubled[3] = {};
    JDIMENSION blockRows[3], taken[3] = {};
    for (int c = 0; c < 3; ++c) {
        const jpeg_component_info& plane = cinfo.comp_info[c];
        // libjpeg writes whole blocks; room for whole units of them is the safe measure.
        const JDIMENSION units = (plane.width_in_blocks + plane.h_samp_factor - 1) / plane.h_samp_factor;
        const JDIMENSION width = units * plane.h_samp_factor * plane.DCT_scaled_size;
        blockRows[c] = static_cast<JDIMENSION>(plane.v_samp_factor * plane.DCT_scaled_size);
        rows[c] = cinfo.mem->alloc_sarray(common, JPOOL_IMAGE, width, blockRows[c]);
        if (plane.downsampled_width < lumaWidth)
            doubled[c] = cinfo.mem->alloc_sarray(common, JPOOL_IMAGE, 2 * width, 1)[0];
    }
    const auto rowsPerCall = static_cast<JDIMENSION>(cinfo.max_v_samp_factor * cinfo.min_DCT_scaled_size);
    while (cinfo.output_scanline < cinfo.output_height) {
        if (jpeg_read_raw_data(&cinfo, rows, rowsPerCall) == 0)
            Fail(common, "The JPEG data ended early");
        for (int c = 0; c < 3; ++c) {
            const jpeg_component_info& plane = cinfo.comp_info[c];
            for (JDIMENSION i = 0; i < blockRows[c] && taken[c] < plane.downsampled_height; ++i, ++taken[c]) {
                JSAMPROW row = rows[c][i];
                if (doubled[c]) {
                    DoubledAcross(row, static_cast<int>(plane.downsampled_width), doubled[c]);
                    row = doubled[c];
                }
                d.planes[c]->AddRow(row);
            }
        }
    }
    for (int c = 0; c < 3; ++c) {
        if (taken[c] != cinfo.comp_info[c].downsampled_height)
            Fail(common, "The JPEG data ended early");
    }
}

// JFIF's YCbCr to RGB: R = Y + 1.402 (Cr - 128), G = Y - 0.344136 (Cb - 128) - 0.714136 (Cr - 128),
// B = Y + 1.772 (Cb - 128), in fixed point of 16 bits.
WIDER_VECTORS void ConvertRow(const uchar* luma, const uchar* blue, const uchar* red, QRgb* __restrict rgb,
                              int width)
{
    constexpr int Bits = 16;
    for (int x = 0; x < width; ++x) {
        const int32_t y = (int32_t(luma[x]) << Bits) + (1 << (Bits - 1));
        const int32_t cb = blue[x] - 128, cr = red[x] - 128;
        const int32_t r = (y + 91881 * cr) >> Bits;
        const int32_t g = (y - 22554 * cb - 46802 * cr) >> Bits;
        const int32_t b = (y + 116130 * cb) >> Bits;
        rgb[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
    }
}

// The reduced planes, all of one size, as one 32-bit RGB picture.
QImage RgbFromPlanes(const QImage& luma, const QImage& blue, const QImage& red)
{
    QImage rgb(luma.size(), QImage::Format_RGB32);
    if (rgb.isNull())
        throw platform::EImageError("Not enough memory for the JPEG image");
    for (int y = 0; y < luma.height(); ++y)
        ConvertRow(luma.constScanLine(y), blue.constScanLine(y), red.constScanLine(y),
                   reinterpret_cast<QRgb*>(rgb.scanLine(y)), luma.width());
    return rgb;
}

// An error jumps back into this frame, so nothing here has a destructor; everything that does
// lives in `d`, which the caller owns. Exactly one of `file` and `bytes` is the source.
bool RunDecoder(JpegDecoding& d, FILE* file, std::string_view bytes, const DecodeOptions& options)
{
    if (setjmp(d.errors.jump))
        return false;
    jpeg_create_decompress(&d.cinfo);
    d.progress.progress_monitor = OnProgress;
    d.cinfo.progress = &d.progress;
    if (file)
        ReadFromFile(&d.cinfo, file);
    else
        jpeg_mem_src(&d.cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
                     static_cast<unsigned long>(bytes.size()));
    if (options.honourOrientation)
        jpeg_save_markers(&d.cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&d.cinfo, TRUE);
    // The saved markers live only until the decompression finishes.
    if (options.honourOrientation)
        d.orientation = OrientationOf(d.cinfo);
    if (!platform::TBitmap::WithinPixelBudget(d.cinfo.image_width, d.cinfo.image_height, options.maxPixels)) {
        d.errors.tooLarge = true;
        Fail(reinterpret_cast<j_common_ptr>(&d.cinfo),
             "The JPEG picture has more pixels than the program shows");
    }

    // Orientations 5 to 8 turn the stored rows into columns. libjpeg reduces in the DCT by 1/8,
    // 1/4 or 1/2, with fast paths for these: the most whose result still covers the size the
    // picture is kept at. The rest of the reduction comes before the turn, which then moves
    // fewer pixels.
    const bool turned = d.orientation >= 5;
    const QSize stored(static_cast<int>(d.cinfo.image_width), static_cast<int>(d.cinfo.image_height));
    const QSize keep = KeptSize(turned ? stored.transposed() : stored, options.screen);
    d.keepStored = turned ? keep.transposed() : keep;
    d.cinfo.scale_num = 1;
    for (d.cinfo.scale_denom = 8; d.cinfo.scale_denom > 1; d.cinfo.scale_denom /= 2) {
        jpeg_calc_output_dimensions(&d.cinfo);
        if (d.cinfo.output_width >= static_cast<JDIMENSION>(d.keepStored.width()) &&
            d.cinfo.output_height >= static_cast<JDIMENSION>(d.keepStored.height()))
            break;
    }

    // A picture kept smaller than libjpeg makes it goes through the reducer row by row, so that
    // it is never held at the decoded size. A YCbCr one goes through it as planes, which holds
    // fewer samples than colour rows do and leaves the colour conversion to the reduced size.
    jpeg_calc_output_dimensions(&d.cinfo);
    const bool planar = QSize(static_cast<int>(d.cinfo.output_width),
                              static_cast<int>(d.cinfo.output_height)) != d.keepStored &&
                        TakesPlanes(d.cinfo);
    const bool cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "32-bit RGB pixels are B, G, R, X in memory");
    d.cinfo.raw_data_out = planar;
    d.cinfo.out_color_space = planar ? JCS_YCbCr : cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&d.cinfo);

    const JDIMENSION width = d.cinfo.output_width;
    const JDIMENSION height = d.cinfo.output_height;
    const auto common = reinterpret_cast<j_common_ptr>(&d.cinfo);
    const QSize decoded(static_cast<int>(width), static_cast<int>(height));
    const bool reduce = decoded != d.keepStored;
    // The planes' rows are read as long as the luma's.
    if (planar && !TakesPlanes(d.cinfo))
        Fail(common, "The JPEG planes are not as expected");
    bool allocated = true;
    try {
        if (planar) {
            const jpeg_component_info& luma = d.cinfo.comp_info[0];
            for (auto& plane : d.planes)
                plane.emplace(QSize(static_cast<int>(luma.downsampled_width),
                                    static_cast<int>(luma.downsampled_height)),
                              d.keepStored, QImage::Format_Grayscale8);
        } else if (reduce) {
            d.reducer.emplace(decoded, d.keepStored);
        } else {
            d.image = QImage(decoded, QImage::Format_RGB32);
        }
    } catch (const std::exception&) {
        allocated = false;
    }
    if (!allocated || (!reduce && d.image.isNull()))
        Fail(common, "Not enough memory for the JPEG image");

    if (planar) {
        ReadPlanes(d);
    } else if (!cmyk && !reduce) {
        auto rows =
            static_cast<JSAMPARRAY>(d.cinfo.mem->alloc_small(common, JPOOL_IMAGE, height * sizeof(JSAMPROW)));
        for (JDIMENSION y = 0; y < height; ++y)
            rows[y] = d.image.scanLine(static_cast<int>(y));
        while (d.cinfo.output_scanline < height)
            jpeg_read_scanlines(&d.cinfo, rows + d.cinfo.output_scanline, height - d.cinfo.output_scanline);
    } else {
        constexpr JDIMENSION StripRows = 16;
        JSAMPARRAY strip = d.cinfo.mem->alloc_sarray(common, JPOOL_IMAGE, width * 4, StripRows);
        JSAMPROW converted = d.cinfo.mem->alloc_sarray(common, JPOOL_IMAGE, width * 4, 1)[0];
        while (d.cinfo.output_scanline < height) {
            const JDIMENSION top = d.cinfo.output_scanline;
            const JDIMENSION rows = jpeg_read_scanlines(&d.cinfo, strip, StripRows);
            for (JDIMENSION i = 0; i < rows; ++i) {
                JSAMPROW row = strip[i];
                if (cmyk) {
                    JSAMPROW rgb = reduce ? converted : d.image.scanLine(static_cast<int>(top + i));
                    CmykToRgb(row, reinterpret_cast<QRgb*>(rgb), width, d.cinfo.saw_Adobe_marker);
                    row = rgb;
                }
                if (reduce)
                    d.reducer->AddRow(row);
            }
        }
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

QImage Decode(FILE* file, std::string_view bytes, const DecodeOptions& options)
{
    JpegDecoding d{};
    d.cinfo.err = jpeg_std_error(&d.errors.manager);
    d.errors.manager.error_exit = OnError;
    d.errors.manager.emit_message = OnMessage;
    const bool decoded = RunDecoder(d, file, bytes, options);
    jpeg_destroy_decompress(&d.cinfo);
    if (!decoded && d.errors.tooLarge)
        throw platform::EImageTooLarge(d.errors.message);
    if (!decoded)
        throw platform::EImageError(d.errors.message);
    if (d.planes[0])
        return Oriented(RgbFromPlanes(d.planes[0]->Result(), d.planes[1]->Result(), d.planes[2]->Result()),
                        d.orientation);
    return Oriented(d.reducer ? d.reducer->Result() : d.image, d.orientation);
}

} // namespace

QImage DecodeJpeg(std::string_view bytes, const DecodeOptions& options)
{
    return Decode(nullptr, bytes, options);
}

QImage DecodeJpegFile(const std::string& hostPath, const DecodeOptions& options)
{
    FILE* file = std::fopen(hostPath.c_str(), "rb");
    if (!file)
        throw platform::EImageError("The JPEG file cannot be opened: " + std::string(std::strerror(errno)));
    try {
        QImage image = Decode(file, {}, options);
        std::fclose(file);
        return image;
    } catch (...) {
        std::fclose(file);
        throw;
    }
}

} // namespace imaging
