#pragma once

#include "imaging/FileRoutines.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {
class TBitmap;
class TMetafile;
} // namespace platform

namespace imaging {

// The read-only bytes of resource `name` of `type` (letter case ignored). When there are none
// it shows "ERROR: Resource could not be found" or "ERROR: Resource has no size" and gives none.
std::optional<std::string_view> FindResourceData(const std::string& name, const std::string& type);

// Loads WMF resource `name` into `metafile`; false, with the metafile as it was, when missing.
bool LoadResourceMetafile(const std::string& name, platform::TMetafile& metafile);

// Decodes GIF resource `name` into `bitmap`; false, with the bitmap as it was, when missing.
bool LoadResourceGif(const std::string& name, platform::TBitmap& bitmap);

// Appends the display names and the resource names of the clip-art list to the two lists.
// False when the list resource is missing.
bool LoadImageList(StringList& display, StringList& names);

// The clip-art choices of the Preferences window and the Screen Designer: "None" (index 0),
// "Load your own..." (1) and the list's pictures; `names` holds the same two texts and then the
// resource names, so that "Image List No" indexes both. False when the list resource is missing.
bool ImageChoices(StringList& display, StringList& names);

// The background choices: "None", "Load your own...", "Solid Color" and "Background 1" to
// "Background 39"; `names` holds the same three texts and then "back1" to "back39", so that
// "Backgrnd Image List No" indexes both.
void BackgroundChoices(StringList& display, StringList& names);

// "Back" and a number from 1 to 39: one of the built-in background tiles.
std::string RandomBackgroundName();

} // namespace imaging
