#pragma once

#include "saver/compose/DrawingObjects.h"
#include "sound/FrmMID.h"
#include "ui/FrmImageLoad.h"
#include "ui/FrmSoundDir.h"

namespace ui {

// What the configuration windows of one run share, created once when the run starts: the drawing
// objects of the screen's size, the media-player window and the two selectors, which keep their
// place from one showing to the next. Quick Setup and the Screen Designer each hold a reference;
// nothing reaches these through globals.
class TConfigurationObjects {
public:
    TConfigurationObjects();

    // Whether the display has 8 or fewer bits per pixel, tested once.
    const bool LowColour;
    saver::TDrawingObjects Drawing;
    sound::TfrmMID Player;
    TfrmImageLoad ImageSelector;
    TfrmSoundDir SoundSelector;
};

} // namespace ui
