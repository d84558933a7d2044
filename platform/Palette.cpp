/*
 * Keeps each canvas's selected palette in a process-wide map and reports every selection and
 * realisation to the observer, which ScopedPaletteObserver installs and later restores.
 */
#include "platform/Palette.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <map>

namespace platform {

namespace {

PaletteObserver& Observer()
{
    static PaletteObserver observer;
    return observer;
}

std::map<const TCanvas*, LogPalette>& Selected()
{
    static std::map<const TCanvas*, LogPalette> selected;
    return selected;
}

void Notify(const PaletteEvent& event)
{
    if (Observer())
        Observer()(event);
}

} // namespace

int ScreenBitsPerPixel()
{
    // A value that atoi reads as zero or less, such as "abc" or "0", is ignored, and the screen's
    // depth is used instead.
    if (const char* forced = std::getenv("MIROVANE_DISPLAY_BPP")) {
        const int bits = std::atoi(forced);
        if (bits > 0)
            return bits;
    }
    if (qGuiApp) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return screen->depth();
    }
    return 24;
}

LogPalette SelectPalette(TCanvas& canvas, LogPalette palette, bool forceBackground)
{
    // operator[] adds a null slot, meaning the default palette, for a canvas not seen before, so
    // the first selection on a canvas returns null.
    auto& slot = Selected()[&canvas];
    const LogPalette previous = slot;
    slot = palette;
    Notify({PaletteEvent::Kind::Select, palette, forceBackground});
    return previous;
}

void RealizePalette(TCanvas& /*canvas*/)
{
    Notify({PaletteEvent::Kind::Realize, nullptr, false});
}

ScopedPaletteObserver::ScopedPaletteObserver(PaletteObserver observer) : previous_(std::move(Observer()))
{
    Observer() = std::move(observer);
}

ScopedPaletteObserver::~ScopedPaletteObserver()
{
    Observer() = std::move(previous_);
}

} // namespace platform
