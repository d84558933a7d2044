#include "platform/metafile/Metafile.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

// Text records need fonts, and fonts need an application object.
void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "bench_metafile";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
}

// Plays one built-in metafile into a full-HD frame, as the saver draws its main image.
void PlayIntoFullHd(benchmark::State& state, const std::string& path)
{
    EnsureApplication();
    platform::TMetafile metafile;
    metafile.LoadFromFile(path);
    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    for (auto _ : state)
        metafile.Play(painter, QRectF(0, 0, 1920, 1080));
}

// One benchmark for each metafile of the built-in art, read from the source tree.
const bool registered = [] {
    const QDir folder(MIROVANE_SOURCE_DIR "/resources/wmf");
    for (const QString& name : folder.entryList({"*.wmf"}, QDir::Files))
        benchmark::RegisterBenchmark(("PlayMetafile/" + name).toStdString().c_str(), PlayIntoFullHd,
                                     folder.filePath(name).toStdString())
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
