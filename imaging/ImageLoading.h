#pragma once

#include <string>

namespace platform {
class TBitmap;
class TMetafile;
} // namespace platform

namespace settings {
class TScrnSavSettings;
}

namespace imaging {

// Results of LoadImageFile besides the kinds 5 (metafile) and 6 (bitmap).
namespace LoadResult {
inline constexpr int UnknownExtension = 0;
inline constexpr int Missing = -1;
inline constexpr int Corrupt = -2;
inline constexpr int TooLarge = -3;
} // namespace LoadResult

// Loads the image file at Windows-form `path`, its type told by the extension found anywhere in
// the path: into `bitmap` (BMP, GIF, JPEG; gives 6) or `metafile` (WMF, EMF; gives 5). Gives 0
// for an unknown extension without looking at the file, -1 for a missing file, -2 when decoding
// fails and -3 for a metafile whose drawing is beyond what a picture needs; a failed metafile
// load leaves the metafile cleared, other failures leave both as they were. Only with
// `showMessages` are failures reported in message boxes.
int LoadImageFile(const std::string& path, platform::TBitmap& bitmap, platform::TMetafile& metafile,
                  bool showMessages);

// Decodes the GIF file at Windows-form `path` into `bitmap`; decoding errors propagate.
void LoadGifFile(const std::string& path, platform::TBitmap& bitmap);

// Load the main image or the background that the settings name, by "File Type" or
// "Backgrnd File Type". A file that fails leaves a placeholder, an error line and the kind
// "built-in" in the settings, and gives false.
bool LoadMainImage(settings::TScrnSavSettings& settings, platform::TBitmap& bitmap,
                   platform::TMetafile& metafile, bool showMessages);
bool LoadBackgroundImage(settings::TScrnSavSettings& settings, platform::TBitmap& bitmap,
                         platform::TMetafile& metafile, bool showMessages);

// What is wrong with an image folder that the settings name.
enum class FolderProblem { Missing, Empty };

// Puts the folder placeholder in the main image or background slot: the kind becomes "built-in",
// the source a single file, and the error line the folder path alone.
void ShowMainFolderPlaceholder(settings::TScrnSavSettings& settings, platform::TMetafile& metafile,
                               FolderProblem problem);
void ShowBackgroundFolderPlaceholder(settings::TScrnSavSettings& settings, platform::TBitmap& bitmap,
                                     FolderProblem problem);

// Results of DetectFileSignature.
inline constexpr int SignatureNone = 0;
inline constexpr int SignatureBitmap = 6; // begins with "BM"
inline constexpr int SignatureGif = 7;    // begins with "GI"

// The signature of the file at Windows-form `path`; SignatureNone also for a file that cannot be
// opened for reading and writing, such as a read-only one.
int DetectFileSignature(const std::string& path);

} // namespace imaging
