#pragma once

#include "platform/Bitmap.h"
#include "platform/metafile/Metafile.h"

#include <cstdint>
#include <vector>

namespace platform {
class TCanvas;
}

namespace settings {
class TScrnSavSettings;
}

namespace saver {

// The drawing objects through which a saver's screen is composed: the four picture holders, the
// composition bitmap as large as the screen and the two palette handles. The running saver owns
// one set; the configuration windows share one set for a whole configuration run.
class TDrawingObjects {
public:
    // A composition bitmap of the screen's size, filled with black; empty when the memory for it
    // cannot be had.
    TDrawingObjects(int screenWidth, int screenHeight);

    // Composes the current pictures with the settings' messages and error lines into Composition.
    void Compose(const settings::TScrnSavSettings& settings);

    // Takes the palettes of the current bitmaps into the palette handles on a display of 8 bits
    // or fewer, where they are realised; empties them otherwise. Called after a picture slot
    // changes.
    void TakePalettes(bool lowColour);

    // Realises the palette handles into `canvas` in the order the picture kinds call for, on a
    // display of 8 bits or fewer only.
    void RealizePalettes(platform::TCanvas& canvas, const settings::TScrnSavSettings& settings) const;

    platform::TMetafile MainMetafile;
    platform::TBitmap MainBitmap;
    platform::TMetafile BackgroundMetafile;
    platform::TBitmap BackgroundBitmap;
    platform::TBitmap Composition;
    std::vector<uint32_t> MainPalette;
    std::vector<uint32_t> BackgroundPalette;
};

} // namespace saver
