/*
 * Google Benchmark timings for composing one full-HD screen from the stored settings. Screen sets
 * a tiled built-in background and two messages, loads the background, and throws unless each
 * message wraps into exactly two lines. Each benchmark then loads a main image before its loop and
 * times only Compose: either a generated 12-megapixel JPEG that is written to a temporary folder
 * and reached through drive D, or the built-in "dogrun" metafile. main prepares the application
 * that fonts need and then runs the benchmarks.
 */
#include "imaging/BuiltInResources.h"
#include "imaging/ImageLoading.h"
#include "platform/Canvas.h"
#include "saver/compose/DrawingObjects.h"
#include "saver/compose/MessageWrap.h"
#include "settings/ScrnSavSettings.h"
#include "tests/common/TempDir.h"
#include "tests/imaging/ImageFixtures.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <stdexcept>

namespace {

constexpr int ScreenWidth = 1920;
constexpr int ScreenHeight = 1080;

// Each wraps into two lines at 1920 pixels in 42-point bold Arial.
constexpr const char* TopMessage =
    "Making a Screen Saver of your own is a fine way to spend a long and rainy afternoon at home";
constexpr const char* BottomMessage =
    "It is Fun and Easy To Do, and before long everybody in the office will want one of their own";

// A full-HD screen with a tiled built-in background and two two-line messages; the main image
// is set by each benchmark.
struct Screen {
    Screen()
    {
        s.Read();
        s.BackgroundFileType = 4;
        s.BackgroundName = "back2";
        s.RandomiseBackgrounds = 0;
        s.TopMessage = TopMessage;
        s.BottomMessage = BottomMessage;
        // A load that fails throws rather than timing a screen without its background.
        if (!imaging::LoadBackgroundImage(s, pictures.BackgroundBitmap, pictures.BackgroundMetafile, false))
            throw std::runtime_error("the background did not load");
        for (const char* message : {TopMessage, BottomMessage}) {
            // The font is set again before each wrap, so both messages are measured in 42-point
            // bold Arial.
            pictures.Composition.Canvas().font = {"Arial", 42, 0, true};
            std::vector<std::string> lines;
            // Lines are 50 pixels narrower than the screen, 1870 here; any count but two throws
            // with the count found, keeping the screen as described above.
            if (saver::WrapMessage(ScreenWidth - 50, pictures.Composition.Canvas(), lines, message) != 2)
                throw std::runtime_error("a message wraps into " + std::to_string(lines.size()) + " lines");
        }
    }

    void Compose() { pictures.Compose(s); }

    settings::TScrnSavSettings s;
    saver::TDrawingObjects pictures{ScreenWidth, ScreenHeight};
};

void ComposeWithFittedJpeg(benchmark::State& state)
{
    test::ScopedWindowsDir windowsDir;
    test::TempDir folder;
    folder.write("photo.jpg",
                 imaging_test::JpegBytes(imaging_test::TwelveMegapixelPicture(), {.quality = 90}));
    // Maps drive D to the temporary folder, so "D:\\photo.jpg" names the file just written.
    test::ScopedEnv drives("MIROVANE_DRIVES", "D=" + folder.path().string());
    Screen screen;
    screen.s.FileType = 6;
    screen.s.MainImageName = "D:\\photo.jpg";
    screen.s.SizeBitmap = 1;
    if (!imaging::LoadMainImage(screen.s, screen.pictures.MainBitmap, screen.pictures.MainMetafile, false))
        throw std::runtime_error("the JPEG did not load");
    // Loading happened before the loop, so each iteration times composing alone.
    for (auto _ : state)
        screen.Compose();
}
// Reported in milliseconds of wall-clock time rather than the main thread's CPU time.
BENCHMARK(ComposeWithFittedJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

void ComposeWithBuiltInMetafile(benchmark::State& state)
{
    test::ScopedWindowsDir windowsDir;
    Screen screen;
    screen.s.FileType = 4;
    screen.s.MainImageName = "dogrun";
    if (!imaging::LoadResourceMetafile("dogrun", screen.pictures.MainMetafile))
        throw std::runtime_error("the clip art did not load");
    for (auto _ : state)
        screen.Compose();
}
BENCHMARK(ComposeWithBuiltInMetafile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Fonts need an application object.
int main(int argc, char** argv)
{
    // The last argument 0 keeps any QT_QPA_PLATFORM already set, so the offscreen platform is only
    // a default.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    // Takes the benchmark's own flags, such as filters, from the command line.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
