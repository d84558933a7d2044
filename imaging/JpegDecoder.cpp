#include "imaging/JpegDecoder.h"

#include "imaging/ExifOrientation.h"
#include "imaging/PictureBuffer.h"
#include "platform/Thread.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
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
    int orientation = 1;
    QSize keep;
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

int OrientationOf(const jpeg_decompress_struct& cinfo)
{
    for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1)
            return ExifOrientation({reinterpret_cast<const char*>(marker->data), marker->data_length});
    }
    return 1;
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
        jpeg_stdio_src(&d.cinfo, file);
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
    // picture is kept at.
    const bool turned = d.orientation >= 5;
    const QSize stored(static_cast<int>(d.cinfo.image_width), static_cast<int>(d.cinfo.image_height));
    d.keep = KeptSize(turned ? stored.transposed() : stored, options.screen);
    const QSize keepStored = turned ? d.keep.transposed() : d.keep;
    d.cinfo.scale_num = 1;
    for (d.cinfo.scale_denom = 8; d.cinfo.scale_denom > 1; d.cinfo.scale_denom /= 2) {
        jpeg_calc_output_dimensions(&d.cinfo);
        if (d.cinfo.output_width >= static_cast<JDIMENSION>(keepStored.width()) &&
            d.cinfo.output_height >= static_cast<JDIMENSION>(keepStored.height()))
            break;
    }

    const bool cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "32-bit RGB pixels are B, G, R, X in memory");
    d.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&d.cinfo);

    const JDIMENSION width = d.cinfo.output_width;
    const JDIMENSION height = d.cinfo.output_height;
    d.image = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (d.image.isNull())
        Fail(reinterpret_cast<j_common_ptr>(&d.cinfo), "Not enough memory for the JPEG image");

    if (cmyk) {
        JSAMPARRAY row =
            d.cinfo.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&d.cinfo), JPOOL_IMAGE, width * 4, 1);
        while (d.cinfo.output_scanline < height) {
            QRgb* target =
                reinterpret_cast<QRgb*>(d.image.scanLine(static_cast<int>(d.cinfo.output_scanline)));
            jpeg_read_scanlines(&d.cinfo, row, 1);
            CmykToRgb(row[0], target, width, d.cinfo.saw_Adobe_marker);
        }
    } else {
        auto rows = static_cast<JSAMPARRAY>(d.cinfo.mem->alloc_small(reinterpret_cast<j_common_ptr>(&d.cinfo),
                                                                     JPOOL_IMAGE, height * sizeof(JSAMPROW)));
        for (JDIMENSION y = 0; y < height; ++y)
            rows[y] = d.image.scanLine(static_cast<int>(y));
        while (d.cinfo.output_scanline < height)
            jpeg_read_scanlines(&d.cinfo, rows + d.cinfo.output_scanline, height - d.cinfo.output_scanline);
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
    return ReducedTo(Oriented(d.image, d.orientation), d.keep);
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
