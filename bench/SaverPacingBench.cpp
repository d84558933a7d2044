// Pacing of the running engine with its real worker thread, which hands every step to the main
// thread as in the saver. The screen size comes from the display, so run it on an X server of the
// size to measure, for example:
//   xvfb-run -s "-screen 0 3200x2560x24" build-bench/bench/bench_saver_pacing --benchmark_filter=20x20
//   xvfb-run -s "-screen 0 1024x768x24" build-bench/bench/bench_saver_pacing --benchmark_filter=Pass
#include "platform/Canvas.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "saver/DrawTarget.h"
#include "saver/SaverBasics.h"
#include "settings/CodedValues.h"
#include "settings/ScrnSavSettings.h"
#include "tests/common/TempDir.h"
#include "tests/imaging/ImageFixtures.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <sys/resource.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Notes when each transition cell reaches the display.
class TimingTarget : public saver::TDrawTarget {
public:
    explicit TimingTarget(QSize size) : image_(size, QImage::Format_RGB32), canvas_(image_) {}
    platform::TCanvas& Canvas() override { return canvas_; }
    void Flush(const QRect& rect) override
    {
        if (rect.size() != image_.size())
            cells.push_back(Clock::now());
    }
    std::vector<Clock::time_point> cells;

private:
    QImage image_;
    platform::TCanvas canvas_;
};

// Transitions at full speed with a long hold.
settings::TScrnSavSettings PacingSettings()
{
    settings::TScrnSavSettings s;
    s.BackgroundFileType = 2;
    s.BackgroundColor = "65280";
    s.TransOnOff = 1;
    s.TransSpeed = 0;
    s.TransFillColors = 0;
    s.TransDelay = 600;
    s.CustomColors.assign(16, "ColorA=FFFFFF");
    s.Password = settings::NoPassword;
    return s;
}

// Seeds the generator so that the engine's first cell is `width` x `height`.
void SeedForCell(int width, int height)
{
    for (uint64_t seed = 0;; ++seed) {
        platform::RandSeed(seed);
        const int w = platform::Random(40) + 10;
        const int h = platform::Random(40) + 10;
        if (w == width && h == height) {
            platform::RandSeed(seed);
            return;
        }
    }
}

// Runs the first reveal with cells of `width` x `height` for at most `seconds`.
void MeasureReveal(benchmark::State& state, int width, int height, double seconds)
{
    const settings::TScrnSavSettings settings = PacingSettings();
    const QSize screen = platform::ScreenSize();
    for (auto _ : state) {
        SeedForCell(width, height);
        TimingTarget target(screen);
        saver::TSaverBasics engine(target, true, QRect(QPoint(0, 0), screen), settings, nullptr);
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        QEventLoop loop;
        QTimer check;
        // The worker draws the cell size with the first screen: the count is known once a cell shows.
        QObject::connect(&check, &QTimer::timeout, [&] {
            if ((!target.cells.empty() && engine.CellStep() >= engine.CellCount()) ||
                Clock::now() >= deadline)
                loop.quit();
        });
        check.start(20);
        loop.exec();
        engine.Stop();
        const auto& cells = target.cells;
        const double span = std::chrono::duration<double>(cells.back() - cells.front()).count();
        state.SetIterationTime(span);
        state.counters["cells"] = static_cast<double>(cells.size());
        state.counters["ms_per_step"] = span * 1000 / static_cast<double>(cells.size() - 1);
        state.counters["pass_s"] = engine.CellStep() == engine.CellCount() ? span : 0;
        state.counters["screen_w"] = screen.width();
        state.counters["screen_h"] = screen.height();
    }
}

void BM_Pacing20x20(benchmark::State& state)
{
    MeasureReveal(state, 20, 20, 20);
}
void BM_Pacing30x30(benchmark::State& state)
{
    MeasureReveal(state, 30, 30, 20);
}
void BM_Pass40x40(benchmark::State& state)
{
    MeasureReveal(state, 40, 40, 20);
}

// A folder of 12-megapixel photos shown back to back at full speed: the longest wait between two
// cells on the display, which a screen change stretches while it loads and composes.
void BM_GapsOverLargePhotos(benchmark::State& state)
{
    test::TempDir folder;
    const std::string jpeg = imaging_test::JpegBytes(imaging_test::TwelveMegapixelPicture(), {.quality = 90});
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        folder.write(name, jpeg);
    test::ScopedEnv drives("MIROVANE_DRIVES", "D=" + folder.path().string());
    settings::TScrnSavSettings settings = PacingSettings();
    settings.FileType = settings::ImageKind::BitmapFile;
    settings.MainImageName = "D:\\";
    settings.MainSingleFileOrDirectory = settings::SourceMode::Directory;
    settings.TransDelay = 0;
    const QSize screen = platform::ScreenSize();
    for (auto _ : state) {
        TimingTarget target(screen);
        saver::TSaverBasics engine(target, true, QRect(QPoint(0, 0), screen), settings, nullptr);
        QEventLoop loop;
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        loop.exec();
        engine.Stop();
        double longest = 0;
        for (size_t i = 1; i < target.cells.size(); ++i)
            longest = std::max(longest,
                               std::chrono::duration<double>(target.cells[i] - target.cells[i - 1]).count());
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.SetIterationTime(15);
        state.counters["cells"] = static_cast<double>(target.cells.size());
        state.counters["longest_gap_ms"] = longest * 1000;
        state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
    }
}

BENCHMARK(BM_GapsOverLargePhotos)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Pacing20x20)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Pacing30x30)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Pass40x40)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
