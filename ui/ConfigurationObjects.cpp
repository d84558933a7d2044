/*
 * Player is declared before SoundSelector, so it is constructed when the selector is handed it.
 */
#include "ui/ConfigurationObjects.h"

#include "platform/Palette.h"
#include "platform/Screen.h"

namespace ui {

TConfigurationObjects::TConfigurationObjects()
    : LowColour(platform::ScreenBitsPerPixel() <= 8),
      Drawing(platform::ScreenSize().width(), platform::ScreenSize().height()), SoundSelector(Player)
{
}

} // namespace ui
