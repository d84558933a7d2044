#include "imaging/ImageLoading.h"
#include "platform/Bitmap.h"
#include "platform/metafile/Metafile.h"
#include "settings/ScrnSavSettings.h"
#include "tests/common/TempDir.h"
#include "tests/imaging/ImageFixtures.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <stdexcept>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace {

void LoadTwelveMegapixelJpeg(benchmark::State& state)
{
    test::TempDir folder;
    folder.write("photo.jpg",
                 imaging_test::JpegBytes(imaging_test::TwelveMegapixelPicture(), {.quality = 90}));
    test::ScopedEnv drives("MIROVANE_DRIVES", "D=" + folder.path().string());
    platform::TBitmap bitmap;
    platform::TMetafile metafile;
    for (auto _ : state) {
        if (imaging::LoadImageFile("D:\\photo.jpg", bitmap, metafile, false) != 6)
            throw std::runtime_error("the JPEG did not load");
    }
    state.counters["megapixels/s"] =
        benchmark::Counter(12.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(LoadTwelveMegapixelJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

// The saver's main picture: a 24-megapixel photo on a 1920 x 1080 screen is decoded reduced by
// libjpeg (here by 2) and smoothly scaled to the size the screen needs. The figure is the CPU
// time of the whole process, as Qt scales on worker threads. Two pictures: one whose fine
// detail is a full-range pattern, which makes entropy decoding far harder than a photo does, and
// one with a photo's mix of smooth parts, edges and texture; "file MB" tells them apart.
void LoadTwentyFourMegapixelJpegForFullHdScreen(benchmark::State& state, QImage (*picture)(int, int))
{
    test::TempDir folder;
    const std::string jpeg = imaging_test::JpegBytes(picture(6000, 4000), {.quality = 90});
    folder.write("photo.jpg", jpeg);
    test::ScopedEnv drives("MIROVANE_DRIVES", "D=" + folder.path().string());
    platform::TBitmap bitmap;
    platform::TMetafile metafile;
    settings::TScrnSavSettings settings;
    settings.HonourPhotoOrientation = 1;
    for (auto _ : state) {
        settings.MainImageName = "D:\\photo.jpg";
        settings.FileType = 6;
        if (!imaging::LoadMainImage(settings, bitmap, metafile, false, {1920, 1080}))
            throw std::runtime_error("the JPEG did not load");
    }
    if (bitmap.Width() != 1622 || bitmap.Height() != 1081)
        throw std::runtime_error("the JPEG was not kept at the size the screen needs");
    state.counters["file MB"] = static_cast<double>(jpeg.size()) / 1e6;
}
BENCHMARK_CAPTURE(LoadTwentyFourMegapixelJpegForFullHdScreen, pattern, imaging_test::PhotographStandIn)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(LoadTwentyFourMegapixelJpegForFullHdScreen, photo,
                  [](int width, int height) { return imaging_test::PhotoLikePicture(width, height); })
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// The floor under the figure above: libjpeg alone decoding the same files at the same scale,
// 1/2, into planes of Y, Cb and Cr that are thrown away, which is the least of libjpeg's work that
// the program's decoding asks for. Nothing of the program runs here.
void LibjpegAloneAtHalfScale(benchmark::State& state, QImage (*picture)(int, int))
{
    const std::string jpeg = imaging_test::JpegBytes(picture(6000, 4000), {.quality = 90});
    for (auto _ : state) {
        jpeg_decompress_struct cinfo{};
        jpeg_error_mgr errors{};
        cinfo.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.data()),
                     static_cast<unsigned long>(jpeg.size()));
        jpeg_read_header(&cinfo, TRUE);
        cinfo.scale_num = 1;
        cinfo.scale_denom = 2;
        cinfo.raw_data_out = TRUE;
        cinfo.out_color_space = JCS_YCbCr;
        jpeg_start_decompress(&cinfo);
        const auto common = reinterpret_cast<j_common_ptr>(&cinfo);
        JSAMPARRAY planes[3];
        for (int c = 0; c < 3; ++c) {
            const jpeg_component_info& plane = cinfo.comp_info[c];
            // libjpeg writes whole units of blocks.
            const auto factor = static_cast<JDIMENSION>(plane.h_samp_factor);
            const JDIMENSION blocks = (plane.width_in_blocks + factor - 1) / factor * factor;
            planes[c] = cinfo.mem->alloc_sarray(
                common, JPOOL_IMAGE, blocks * static_cast<JDIMENSION>(plane.DCT_scaled_size),
                static_cast<JDIMENSION>(plane.v_samp_factor * plane.DCT_scaled_size));
        }
        const auto rows = static_cast<JDIMENSION>(cinfo.max_v_samp_factor * cinfo.min_DCT_scaled_size);
        while (cinfo.output_scanline < cinfo.output_height)
            jpeg_read_raw_data(&cinfo, planes, rows);
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
    }
}
BENCHMARK_CAPTURE(LibjpegAloneAtHalfScale, pattern, imaging_test::PhotographStandIn)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(LibjpegAloneAtHalfScale, photo,
                  [](int width, int height) { return imaging_test::PhotoLikePicture(width, height); })
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

} // namespace
