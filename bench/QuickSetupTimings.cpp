// Times the Quick Setup window the way a user meets it: from nothing to the window on the screen
// with its composed preview drawn, with the default settings and with a 12-megapixel JPEG as the
// main picture, and from Enter in a message edit to the refreshed preview. Run under a display of
// the size to measure, e.g.
//   xvfb-run -s "-screen 0 1920x1080x24" build-bench/bench/quick_setup_timings
#include "platform/MessageBox.h"
#include "settings/CodedValues.h"
#include "settings/HintKeys.h"
#include "settings/ScrnSavSettings.h"
#include "tests/common/TempDir.h"
#include "tests/imaging/ImageFixtures.h"
#include "ui/ConfigurationObjects.h"
#include "ui/FrmConfig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Stops the clock at the preview's first paint.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QElapsedTimer& clock) : clock_(clock) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && ms < 0)
            ms = clock_.nsecsElapsed() / 1e6;
        return false;
    }
    double ms = -1;

private:
    QElapsedTimer& clock_;
};

// Milliseconds from creating the shared objects to the preview drawn on the screen.
double OpenTime()
{
    QElapsedTimer clock;
    clock.start();
    ui::TConfigurationObjects objects;
    ui::TfrmConfig window(objects, [](ui::DesignerExchange&) {});
    FirstPaint paint(clock);
    window.findChild<QWidget*>("pntPreview")->installEventFilter(&paint);
    window.show();
    while (paint.ms < 0)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return paint.ms;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    test::TempDir dir;
    test::ScopedEnv windir("MIROVANE_WINDIR", (dir / "windows").string());
    test::ScopedEnv drives("MIROVANE_DRIVES", "C=" + dir.path().string());
    std::filesystem::create_directories(dir / "windows");
    settings::DisableHint(settings::HintIntroMessage);
    platform::MessageRecorder messages;
    const QSize screen = QApplication::primaryScreen()->size();
    std::printf("screen %d x %d\n", screen.width(), screen.height());

    constexpr int Runs = 7;
    std::vector<double> defaults;
    for (int run = 0; run < Runs; ++run)
        defaults.push_back(OpenTime());
    std::printf("open with default settings: median %.1f ms of %d\n", Median(defaults), Runs);

    dir.write("photo/big.jpg", imaging_test::JpegBytes(imaging_test::TwelveMegapixelPicture()));
    settings::TScrnSavSettings photo;
    photo.Read();
    photo.MainImageName = "C:\\photo\\big.jpg";
    photo.FileType = settings::ImageKind::BitmapFile;
    photo.MainSingleFileOrDirectory = settings::SourceMode::SingleFile;
    photo.ImageListNo = 1;
    photo.Write();
    std::vector<double> photos;
    for (int run = 0; run < Runs; ++run)
        photos.push_back(OpenTime());
    std::printf("open with a 12-megapixel JPEG: median %.1f ms of %d\n", Median(photos), Runs);

    ui::TConfigurationObjects objects;
    ui::TfrmConfig window(objects, [](ui::DesignerExchange&) {});
    window.show();
    QTest::qWait(200);
    auto* edit = window.findChild<QLineEdit*>("edtTop");
    edit->setFocus();
    std::vector<double> enters;
    QElapsedTimer clock;
    for (int run = 0; run < 30; ++run) {
        QTest::keyClicks(edit, "x");
        clock.start();
        QTest::keyClick(edit, Qt::Key_Return);
        enters.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("Enter to the refreshed preview (12-megapixel JPEG): median %.1f ms, longest %.1f ms\n",
                Median(enters), *std::max_element(enters.begin(), enters.end()));
    window.reject();
    return 0;
}
