#include "imaging/ImageLoading.h"
#include "platform/Bitmap.h"
#include "platform/metafile/Metafile.h"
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

} // namespace
