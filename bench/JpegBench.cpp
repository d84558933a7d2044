#include "imaging/ImageLoading.h"
#include "platform/Bitmap.h"
#include "platform/Metafile.h"
#include "tests/common/TempDir.h"
#include "tests/imaging/ImageFixtures.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

// A 4000 x 3000 photograph stand-in: smooth gradients with fine detail, so the entropy coder has
// real work, written once at quality 90.
QImage TwelveMegapixelPicture()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(x * 255 / 4000, y * 255 / 3000, ((x * 7) ^ (y * 13)) & 0xFF);
    }
    return image;
}

void LoadTwelveMegapixelJpeg(benchmark::State& state)
{
    test::TempDir folder;
    folder.write("photo.jpg", imaging_test::JpegBytes(TwelveMegapixelPicture(), {.quality = 90}));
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
