#pragma once

#include "imaging/DecodeOptions.h"
#include "platform/Bitmap.h"
#include "platform/metafile/Metafile.h"

#include <array>

#include <memory>
#include <string>
#include <sys/types.h>

namespace settings {
class TScrnSavSettings;
}

namespace imaging {

// Results of LoadImageFile besides the kinds 5 (metafile) and 6 (bitmap).
namespace LoadResult {
inline constexpr int UnknownExtension = 0;
inline constexpr int Missing = -1;
inline constexpr int Corrupt = -2;
inline constexpr int TooLarge = -3; // a picture beyond what the program draws
} // namespace LoadResult

// The files that image folders show, in the order they are listed.
inline constexpr std::array<const char*, 10> ImageFileMasks = {
    "*.bmp", "*.gif", "*.jpg", "*.jpeg", "*.wmf", "*.emf", "*.png", "*.webp", "*.heic", "*.heif"};

// Loads the image file at Windows-form `path`, its type told by the extension found anywhere in
// the path: into `bitmap` (BMP, GIF, JPEG, PNG, WebP, HEIC; gives 6) or `metafile` (WMF, EMF;
// gives 5). Gives 0 for an unknown extension without looking at the file, -1 for a missing file,
// -2 when decoding fails and -3 for a picture beyond what the program draws (a bitmap above the
// options' budget, a metafile whose drawing is beyond what a picture needs). A bitmap larger than
// the options' screen is kept only at KeptSize. A failed metafile load leaves the metafile
// cleared, other failures leave both as they were. Only with `showMessages` are failures reported
// in message boxes.
int LoadImageFile(const std::string& path, platform::TBitmap& bitmap, platform::TMetafile& metafile,
                  bool showMessages, const DecodeOptions& options = {});

// A picture file decoded ahead of its turn, on any thread: what LoadImageFile gives for it and
// the picture it decodes, with the file's identity at that moment.
struct TDecodedFile {
    std::string path;
    int result = LoadResult::Missing;
    DecodeOptions options;
    std::unique_ptr<platform::TBitmap> bitmap = std::make_unique<platform::TBitmap>();
    platform::TMetafile metafile;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modified = 0; // nanoseconds
};

// How the settings have a slot's pictures decoded: the main picture for a `screen`, the
// background (no screen) at its own size.
DecodeOptions OptionsOf(const settings::TScrnSavSettings& settings, QSize screen = {});

// Decodes the file at Windows-form `path` as LoadImageFile does, without messages. Safe on a
// thread of its own.
TDecodedFile DecodeFileAhead(const std::string& path, const DecodeOptions& options);

// Decodes the GIF file at Windows-form `path` into `bitmap`; decoding errors propagate.
void LoadGifFile(const std::string& path, platform::TBitmap& bitmap);

// Load the main image or the background that the settings name, by "File Type" or
// "Backgrnd File Type", photos turned upright unless "Honour Photo Orientation" is off. A file
// that fails leaves a placeholder, an error line and the kind "built-in" in the settings, and
// gives false. Given the `screen` it is composed on, a main picture larger than the screen is
// kept only at the reduced size that the screen needs (KeptSize). A file in `ahead` that is
// still the one decoded there, with the same options, is taken from it instead of being decoded
// again (and `ahead` is left empty).
bool LoadMainImage(settings::TScrnSavSettings& settings, platform::TBitmap& bitmap,
                   platform::TMetafile& metafile, bool showMessages, QSize screen = {},
                   TDecodedFile* ahead = nullptr);
bool LoadBackgroundImage(settings::TScrnSavSettings& settings, platform::TBitmap& bitmap,
                         platform::TMetafile& metafile, bool showMessages, TDecodedFile* ahead = nullptr);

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
