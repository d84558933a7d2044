// Times the Screen Designer the way a user meets it: how long the window takes to show with a
// design of 50 screens open, how long a switch to a screen whose picture is a 12-megapixel JPEG
// takes until the preview shows it, and how long saving a design of 1000 screens takes. Run
// under a display (Xvfb) or offscreen:
//   build-bench/bench/designer_timings --benchmark_repetitions=5
#include "designer/FrmDesigner.h"
#include "platform/MessageBox.h"
#include "settings/HintKeys.h"
#include "tests/common/TempDir.h"
#include "tests/imaging/ImageFixtures.h"
#include "ui/ConfigurationObjects.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Fixture {
    Fixture() : windowsDir(), drives("MIROVANE_DRIVES", "C=" + folder.path().string())
    {
        for (const char* hint : {settings::HintScreenDesignerMessage, settings::HintScreenDesignerRun})
            settings::DisableHint(hint);
        folder.write("big.jpg", imaging_test::JpegBytes(imaging_test::TwelveMegapixelPicture()));
        designer::TScreenDesign design;
        for (int i = 0; i < 50; ++i) {
            designer::TScreenRec& rec = design.Current();
            rec.MainImage = "dogrun";
            rec.MainFileType = 4;
            rec.BackImage = "back7";
            rec.BackFileType = 4;
            rec.TopText = "Screen " + std::to_string(i + 1);
            design.AddScreen();
        }
        design.Current().MainImage = "C:\\big.jpg";
        design.Current().MainFileType = 6;
        design.SaveDesign("C:\\fifty.mrv");
        while (design.ScreenCount() < 1000) {
            design.AddScreen();
            design.Current().TopText = "more";
        }
        design.SaveDesign("C:\\thousand.mrv");
    }

    // Shows the designer on `path` and runs `inside` in its event loop, then closes it.
    void Run(const std::string& path, const std::function<void()>& inside)
    {
        QTimer::singleShot(0, &window, [&] {
            inside();
            messages.answerWith(platform::MessageAnswer::No);
            window.reject();
        });
        ui::DesignerExchange exchange;
        exchange.DesignerActive = true;
        exchange.LastDesignPath = path;
        window.ShowModal(exchange);
    }

    test::ScopedWindowsDir windowsDir;
    test::TempDir folder;
    test::ScopedEnv drives;
    platform::MessageRecorder messages;
    ui::TConfigurationObjects objects;
    designer::TfrmDesigner window{objects};
};

Fixture* fixture;

// From the request to the first turn of the window's event loop, which comes after it is shown
// and painted with screen 1 composed.
void ShowFiftyScreens(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        fixture->Run("C:\\fifty.mrv", [&] { state.SetIterationTime(timer.nsecsElapsed() / 1e9); });
    }
}
BENCHMARK(ShowFiftyScreens)->UseManualTime()->Unit(benchmark::kMillisecond);

// The next button on screen 50 shows screen 51, whose main picture is the JPEG: it is loaded,
// the screen composed and the preview painted.
void NextScreenToTwelveMegapixelJpeg(benchmark::State& state)
{
    fixture->Run("C:\\fifty.mrv", [&] {
        auto* current = fixture->window.findChild<QLineEdit*>("edtCurrent");
        auto* next = fixture->window.findChild<QAbstractButton*>("btnRight");
        auto* preview = fixture->window.findChild<QWidget*>("pntPreview");
        for (auto _ : state) {
            state.PauseTiming();
            current->setText("5");
            QTest::keyClick(current, Qt::Key_0);
            state.ResumeTiming();
            QTest::mouseClick(next, Qt::LeftButton);
            preview->repaint();
        }
        if (fixture->window.Design().CurrentScreen != 51)
            state.SkipWithError("the next button did not reach screen 51");
    });
}
BENCHMARK(NextScreenToTwelveMegapixelJpeg)->Unit(benchmark::kMillisecond);

// File, Save of a modified design of 1000 screens.
void SaveThousandScreens(benchmark::State& state)
{
    fixture->Run("C:\\thousand.mrv", [&] {
        auto* top = fixture->window.findChild<QLineEdit*>("edtTop");
        auto* save = fixture->window.findChild<QAction*>("mnuSave");
        for (auto _ : state) {
            state.PauseTiming();
            QTest::keyClick(top, Qt::Key_A);
            state.ResumeTiming();
            save->trigger();
        }
        if (fixture->window.Design().Modified)
            state.SkipWithError("the design was not saved");
    });
}
BENCHMARK(SaveThousandScreens)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture made;
    fixture = &made;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
