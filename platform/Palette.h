#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class TCanvas;

// Bits per pixel of the display: $MIROVANE_DISPLAY_BPP when set (tests force 8 with it), else
// the primary screen's depth, else 24.
int ScreenBitsPerPixel();

// A logical palette: entries 0x00BBGGRR. Null stands for the default palette.
using LogPalette = const std::vector<uint32_t>*;

struct PaletteEvent {
    enum class Kind { Select, Realize };
    Kind kind;
    LogPalette palette;   // Select: the palette selected
    bool forceBackground; // Select: selected as background palette
};

// Selects a palette into the canvas and returns the one selected before. Displays of more than
// 8 bits have no hardware palette, so selection is bookkeeping only.
LogPalette SelectPalette(TCanvas& canvas, LogPalette palette, bool forceBackground);
void RealizePalette(TCanvas& canvas);

// Receives every selection and realisation while installed (tests).
using PaletteObserver = std::function<void(const PaletteEvent&)>;
class ScopedPaletteObserver {
public:
    explicit ScopedPaletteObserver(PaletteObserver observer);
    ~ScopedPaletteObserver();
    ScopedPaletteObserver(const ScopedPaletteObserver&) = delete;
    ScopedPaletteObserver& operator=(const ScopedPaletteObserver&) = delete;

private:
    PaletteObserver previous_;
};

} // namespace platform
