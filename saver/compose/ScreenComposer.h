#pragma once

#include "platform/Palette.h"

#include <QRect>
#include <string>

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
void ComposeScreen(platform::TBitmap& target, const platform::TBitmap& backgroundBitmap,
                   const platform::TBitmap& mainBitmap, const settings::TScrnSavSettings& settings,
                   const platform::TMetafile& mainMetafile, const platform::TMetafile& backgroundMetafile);

// Draws a bitmap at `rect` (natural size when `stretch` is false) through the mask file beside
// it, when there is one: the mask of C:\Pics\dog.bmp is C:\Pics\dog.msk, black where the image
// shows and white where what is below shows through. The mask is ANDed, then the image ORed.
void DrawMaskedBitmap(platform::TCanvas& canvas, const platform::TBitmap& image, const std::string& imageName,
                      const QRect& rect, bool stretch);

// Covers the area with natural-size copies of a bitmap (kind 6, or 4 for a tile) or a metafile
// (kind 5) from the top left corner.
void TileGraphic(platform::TCanvas& canvas, const platform::TBitmap& bitmap,
                 const platform::TMetafile& metafile, int areaWidth, int kind, int areaHeight);

// Realises the images' palettes on a display of 8 bits or fewer; nothing on deeper displays.
void RealizeScreenPalettes(platform::TCanvas& canvas, platform::LogPalette mainPalette,
                           platform::LogPalette backgroundPalette,
                           const settings::TScrnSavSettings& settings);

} // namespace saver
