#pragma once

#include "platform/Palette.h"

namespace platform {
class TBitmap;
class TCanvas;
class TMetafile;
} // namespace platform

namespace settings {
class TScrnSavSettings;
}

namespace saver {

// Draws one whole screen (background, main image, messages, error lines) into `target`, which is
// as large as the display.
void ComposeScreen(platform::TBitmap& target, platform::TBitmap& backgroundBitmap,
                   platform::TBitmap& mainBitmap, const settings::TScrnSavSettings& settings,
                   platform::TMetafile& mainMetafile, platform::TMetafile& backgroundMetafile);

// Covers the area with natural-size copies of a bitmap (kind 6, or 4 for a tile) or a metafile
// (kind 5) from the top left corner.
void TileGraphic(platform::TCanvas& canvas, const platform::TBitmap& bitmap,
                 const platform::TMetafile& metafile, int areaWidth, int kind, int areaHeight);

// Realises the images' palettes on a display of 8 bits or fewer; nothing on deeper displays.
void RealizeScreenPalettes(platform::TCanvas& canvas, platform::LogPalette mainPalette,
                           platform::LogPalette backgroundPalette,
                           const settings::TScrnSavSettings& settings);

} // namespace saver
