/*
 * Holds one screen-sized composition bitmap together with the pictures and palettes it is drawn
 * from. Compose hands all the pictures to ComposeScreen. TakePalettes has to run after a picture
 * changes, so that RealizePalettes passes current palette handles to RealizeScreenPalettes.
 */
#include "saver/compose/DrawingObjects.h"

#include "platform/Canvas.h"
#include "saver/compose/ScreenComposer.h"

namespace saver {

namespace {

platform::LogPalette HandleOf(const std::vector<uint32_t>& palette)
{
    // An empty vector becomes a null handle, so nothing is realised from it. Otherwise the handle
    // is the vector's address, which is valid only while this object lives and the vector is not
    // reassigned.
    return palette.empty() ? nullptr : &palette;
}

} // namespace

TDrawingObjects::TDrawingObjects(int screenWidth, int screenHeight)
{
    Composition.SetSize(screenWidth, screenHeight);
    // The fill is skipped when the composition could not be allocated.
    if (!Composition.Empty())
        Composition.Canvas().FillRect(QRect(0, 0, screenWidth, screenHeight), 0);
}

void TDrawingObjects::Compose(const settings::TScrnSavSettings& settings)
{
    ComposeScreen(Composition, BackgroundBitmap, MainBitmap, settings, MainMetafile, BackgroundMetafile);
}

void TDrawingObjects::TakePalettes(bool lowColour)
{
    MainPalette = lowColour ? MainBitmap.Palette() : std::vector<uint32_t>{};
    BackgroundPalette = lowColour ? BackgroundBitmap.Palette() : std::vector<uint32_t>{};
}

void TDrawingObjects::RealizePalettes(platform::TCanvas& canvas,
                                      const settings::TScrnSavSettings& settings) const
{
    RealizeScreenPalettes(canvas, HandleOf(MainPalette), HandleOf(BackgroundPalette), settings);
}

} // namespace saver
