// Times the selectors the way a user meets them: how long each dialog takes to show, how long
// the image selector takes to preview a 12-megapixel JPEG after a click, and the longest stall
// of the event loop while a folder of 10,000 files is listed. Run under a display (Xvfb) or
// offscreen: build-bench/bench/selector_timings
#include "platform/MessageBox.h"
#include "sound/FrmMID.h"
#include "tests/common/TempDir.h"
#include "tests/imaging/ImageFixtures.h"
#include "tests/ui/SelectorTestSupport.h"
#include "ui/FrmImageLoad.h"
#include "ui/FrmSoundDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QTimer>
#include <cstdio>
#include <fstream>

namespace {

// Milliseconds from asking for the dialog to the first turn of its event loop, which comes
// after it is shown and painted.
template <class Dialog, class Exchange> double ShowTime(Dialog& dialog, Exchange& exchange)
{
    QElapsedTimer timer;
    double shown = 0;
    QTimer::singleShot(0, &dialog, [&] {
        shown = timer.nsecsElapsed() / 1e6;
        dialog.reject();
    });
    timer.start();
    dialog.ShowModal(exchange);
    return shown;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    test::TempDir dir;
    test::ScopedEnv drives("MIROVANE_DRIVES", "C=" + dir.path().string());
    platform::MessageRecorder messages;
    dir.write("photo/big.jpg", imaging_test::JpegBytes(imaging_test::TwelveMegapixelPicture()));
    std::filesystem::create_directories(dir / "many");
    for (int i = 0; i < 10000; ++i)
        std::ofstream(dir / "many" / ("picture" + std::to_string(i) + ".bmp")) << "x";

    QElapsedTimer timer;
    timer.start();
    ui::TfrmImageLoad image;
    const double created = timer.nsecsElapsed() / 1e6;
    ui::ImageSelectorExchange imageExchange;
    std::printf("image selector: created in %.1f ms, shown in %.1f ms\n", created,
                ShowTime(image, imageExchange));
    sound::TfrmMID player;
    timer.restart();
    ui::TfrmSoundDir soundDialog(player);
    const double soundCreated = timer.nsecsElapsed() / 1e6;
    ui::SoundSelectorExchange soundExchange;
    std::printf("sound selector: created in %.1f ms, shown in %.1f ms\n", soundCreated,
                ShowTime(soundDialog, soundExchange));

    imageExchange.Path = "C:\\photo";
    imageExchange.SourceMode = 3;
    QTimer::singleShot(0, &image, [&] {
        image.findChild<QAbstractButton*>("rdoSingle")->click();
        auto* list = image.findChild<QListView*>("FileListBox1");
        QElapsedTimer click;
        uitest::WaitFor([&] { return list->model()->rowCount(list->rootIndex()) == 1; });
        click.start();
        uitest::ClickEntry(*list, "big.jpg");
        QCoreApplication::processEvents();
        std::printf("12-megapixel JPEG: previewed %.1f ms after the click\n", click.nsecsElapsed() / 1e6);
        image.reject();
    });
    image.ShowModal(imageExchange);

    imageExchange.Path = "C:\\many";
    QTimer::singleShot(0, &image, [&] {
        auto* list = image.findChild<QListView*>("FileListBox1");
        QElapsedTimer gap;
        QElapsedTimer total;
        qint64 longest = 0;
        total.start();
        gap.start();
        while (list->model()->rowCount(list->rootIndex()) < 10000 && total.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            longest = std::max(longest, gap.restart());
        }
        std::printf("10,000 files: listed in %lld ms, longest event-loop stall %lld ms\n",
                    static_cast<long long>(total.elapsed()), static_cast<long long>(longest));
        image.reject();
    });
    image.ShowModal(imageExchange);
    return 0;
}
