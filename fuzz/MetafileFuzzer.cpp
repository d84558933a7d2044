/*
 * Loads the input as a metafile and, only if that succeeds, plays it onto a white 96 by 64 image,
 * so both the parsing and the drawing of records get exercised.
 */
#include "platform/metafile/Metafile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Text records need fonts, and fonts need an application object.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The final 0 keeps a platform that is already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Static, so one application object is created before the first input and lasts across all of
    // them.
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::TMetafile metafile;
    try {
        metafile.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const platform::EMetafileError&) {
        return 0;
    }
    QImage image(96, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    metafile.Play(painter, QRectF(0, 0, 96, 64));
    return 0;
}
