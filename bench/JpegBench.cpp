#include "imaging/ImageLoading.h"
#include "platform/Bitmap.h"
#include "platform/metafile/Metafile.h"
#include "settings/ScrnSavSettings.h"
#include "tests/common/TempDir.h"
#include "tests/imaging/ImageFixtures.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <stdexcept>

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

} // namespace
