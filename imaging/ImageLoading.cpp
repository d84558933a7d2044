/*
 * Loads the pictures of the main and background slots, either from files chosen by extension or
 * from built-in resources. LoadImageFile picks the decoder from the path's extension and returns
 * the slot kind on success or a LoadResult failure code; it shows messages only when asked.
 * DecodeFileAhead runs it in advance, taking the file's identity first. LoadSlotFile later uses
 * that result through TakeDecodedFile when the path, options and identity still match, and
 * otherwise decodes again. A failed file leaves a placeholder resource, an error line in the
 * settings and the kind built-in.
 */
#include "imaging/ImageLoading.h"

#include "imaging/BuiltInResources.h"
#include "imaging/Gif.h"
#include "imaging/HeifDecoder.h"
#include "imaging/JpegDecoder.h"
#include "imaging/PictureBuffer.h"
#include "imaging/PngDecoder.h"
#include "imaging/WebpDecoder.h"
#include "platform/Bitmap.h"
#include "platform/DriveTable.h"
#include "platform/FileBytes.h"
#include "platform/MessageBox.h"
#include "platform/metafile/Metafile.h"
#include "settings/CodedValues.h"
#include "settings/ScrnSavSettings.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/stat.h>

namespace imaging {

namespace {

enum class FileFormat { Bitmap, Gif, Metafile, Jpeg, Png, Webp, Heif };

constexpr const char* ErrorCaption = "There has been an error.";

// The first of these found anywhere in the upper-cased path wins, folders included.
std::optional<FileFormat> FormatByExtension(const std::string& path)
{
    std::string upper = path;
    // Only ASCII letters are upper-cased; other bytes stay as they are.
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    const auto contains = [&upper](const char* text) { return upper.find(text) != std::string::npos; };
    if (contains(".BMP"))
        return FileFormat::Bitmap;
    if (contains(".GIF"))
        return FileFormat::Gif;
    if (contains(".WMF") || contains(".EMF"))
        return FileFormat::Metafile;
    if (contains(".JPG") || contains(".JPEG"))
        return FileFormat::Jpeg;
    if (contains(".PNG"))
        return FileFormat::Png;
    if (contains(".WEBP"))
        return FileFormat::Webp;
    if (contains(".HEIC") || contains(".HEIF"))
        return FileFormat::Heif;
    return std::nullopt;
}

const char* CorruptFileMessage(FileFormat format)
{
    // Metafile falls through to the text after the switch.
    switch (format) {
    case FileFormat::Bitmap:
        return "There has been an error in trying to load your file from disk. The file may be damaged or is "
               "not a true Windows bitmap file format.";
    case FileFormat::Gif:
        return "There has been an error in trying to load your file from disk. The file may be damaged or is "
               "not a true Windows GIF file format.";
    case FileFormat::Jpeg:
        return "There has been an error in trying to load your file from disk. The file may be damaged or is "
               "not a true Windows JPG file format.";
    case FileFormat::Png:
        return "There has been an error in trying to load your file from disk. The file may be damaged or is "
               "not a true PNG file format.";
    case FileFormat::Webp:
        return "There has been an error in trying to load your file from disk. The file may be damaged or is "
               "not a true WebP file format.";
    case FileFormat::Heif:
        return "There has been an error in trying to load your file from disk. The file may be damaged or is "
               "not a true HEIC file format.";
    case FileFormat::Metafile:
        break;
    }
    return "There has been an error in trying to load your file from disk. The file may be damaged or is not "
           "a true Windows Metafile.";
}

void ShowError(const std::string& text, const std::string& caption)
{
    platform::ShowMessage({text, caption, platform::MessageIcon::Exclamation, platform::MessageButtons::Ok});
}

// Corrupt and any other code fall to the default line.
std::string ErrorLine(int result, const std::string& name)
{
    switch (result) {
    case LoadResult::UnknownExtension:
        return " ERROR!! Unknown File Format!  -  " + name;
    case LoadResult::Missing:
        return " ERROR!! File Missing!  -  " + name;
    case LoadResult::TooLarge:
        return " ERROR!! Picture Too Large!  -  " + name;
    default:
        return " ERROR!! File Corrupt!  -  " + name;
    }
}

// Two files with equal device, inode, size and modification time in nanoseconds are taken as the
// same file unchanged.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modified = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    const auto host = platform::ExistingHostPath(path);
    struct stat status {};
    if (!host || stat(host->c_str(), &status) != 0)
        return std::nullopt;
    // Example: tv_sec 2 and tv_nsec 5 give 2000000005.
    return FileIdentity{status.st_dev, status.st_ino, status.st_size,
                        int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

// The result of the file decoded ahead, moved into the slot as LoadImageFile would have left it,
// when it is the same file unchanged since; none otherwise.
std::optional<int> TakeDecodedFile(const std::string& path, const DecodeOptions& options, TDecodedFile* ahead,
                                   platform::TBitmap& bitmap, platform::TMetafile& metafile)
{
    // A mismatch of path or options leaves the ahead result in place. Once both match, the result
    // is consumed below whatever the identity says, so a stale result is never tried twice.
    if (!ahead || ahead->path != path || !(ahead->options == options))
        return std::nullopt;
    const auto identity = IdentityOf(path);
    // A Missing result still holds only if the file is still missing; any other result needs the
    // same identity as when decoding began.
    const bool unchanged = ahead->result == LoadResult::Missing
                               ? !identity
                               : identity && *identity == FileIdentity{ahead->device, ahead->inode,
                                                                       ahead->size, ahead->modified};
    const int result = ahead->result;
    const bool metafileFormat = FormatByExtension(path) == FileFormat::Metafile;
    TDecodedFile taken = std::move(*ahead);
    *ahead = TDecodedFile{};
    if (!unchanged)
        return std::nullopt;
    // Each branch leaves the slot as LoadImageFile would have: a metafile is moved in, a bitmap is
    // assigned with its palette, or the metafile is cleared after a failed metafile-format load.
    // Unknown extension and Missing touch neither.
    if (result == settings::ImageKind::MetafileFile)
        metafile = std::move(taken.metafile);
    else if (result == settings::ImageKind::BitmapFile)
        bitmap.Assign(taken.bitmap->Image(), taken.bitmap->Palette());
    else if ((result == LoadResult::Corrupt || result == LoadResult::TooLarge) && metafileFormat)
        metafile.Clear();
    return result;
}

// The file kinds of either slot. A file that fails leaves the placeholder for its result, an
// error line naming it and the kind "built-in".
bool LoadSlotFile(const std::string& name, int32_t& kind, std::string& errorLine, platform::TBitmap& bitmap,
                  platform::TMetafile& metafile, bool showMessages, const DecodeOptions& options,
                  TDecodedFile* ahead, const std::function<void(int)>& showPlaceholder)
{
    const std::optional<int> taken = TakeDecodedFile(name, options, ahead, bitmap, metafile);
    // A result taken from ahead shows no message, since DecodeFileAhead decoded with messages off.
    const int result = taken ? *taken : LoadImageFile(name, bitmap, metafile, showMessages, options);
    if (result > 0) {
        kind = result;
        return true;
    }
    // kind refers to the settings' own field, so the slot is switched to built-in there and the
    // placeholder is what it shows.
    errorLine = ErrorLine(result, name);
    showPlaceholder(result);
    kind = settings::ImageKind::BuiltIn;
    return false;
}

// Only the copy that the screen needs is kept; the palette stays for palette displays.
void KeepForScreen(platform::TBitmap& bitmap, QSize screen)
{
    // The bitmap is replaced only when KeptSize gives a size other than the current one.
    const QSize keep = KeptSize(bitmap.Image().size(), screen);
    if (keep != bitmap.Image().size())
        bitmap.Assign(ReducedTo(bitmap.Image(), keep), bitmap.Palette());
}

// The formats decoded from the whole file in memory.
QImage DecodeFileBytes(FileFormat format, const std::string& hostPath, const DecodeOptions& options)
{
    const auto bytes = platform::ReadFileBytes(hostPath);
    if (!bytes)
        throw platform::EImageError("Cannot read " + hostPath);
    // Only WebP and HEIF reach here, so anything but WebP is decoded as HEIF.
    return format == FileFormat::Webp ? DecodeWebp(*bytes, options) : DecodeHeif(*bytes, options);
}

} // namespace

DecodeOptions OptionsOf(const settings::TScrnSavSettings& settings, QSize screen)
{
    return {.honourOrientation = settings.HonourPhotoOrientation != 0, .screen = screen};
}

int LoadImageFile(const std::string& path, platform::TBitmap& bitmap, platform::TMetafile& metafile,
                  bool showMessages, const DecodeOptions& options)
{
    // The extension is judged before the disk is consulted, so an unknown extension wins over a
    // missing file.
    const auto format = FormatByExtension(path);
    if (!format) {
        if (showMessages)
            ShowError(
                "The file you chose does not have the proper file extension(*.BMP, *.GIF, *.JPG, *.PNG, "
                "*.WEBP, *.HEIC, *.EMF, or *.WMF). The file may not be a Windows graphics file.",
                ErrorCaption);
        return LoadResult::UnknownExtension;
    }
    const auto host = platform::ExistingHostPath(path);
    if (!host) {
        if (showMessages)
            ShowError("The file " + path + " is missing.", "Can Not Find File");
        return LoadResult::Missing;
    }
    try {
        switch (*format) {
        case FileFormat::Metafile:
            // Cleared first so a failed load cannot leave the previous drawing; metafiles return
            // here and skip KeepForScreen.
            metafile.Clear();
            metafile.LoadFromFile(*host);
            return settings::ImageKind::MetafileFile;
        case FileFormat::Bitmap:
            bitmap.LoadFromFile(*host);
            break;
        case FileFormat::Gif:
            // GIF takes the Windows-form path, which LoadGifFile maps to the host itself.
            LoadGifFile(path, bitmap);
            break;
        case FileFormat::Jpeg:
            bitmap.Assign(DecodeJpegFile(*host, options));
            break;
        case FileFormat::Png:
            bitmap.Assign(DecodePngFile(*host, options));
            break;
        case FileFormat::Webp:
        case FileFormat::Heif:
            bitmap.Assign(DecodeFileBytes(*format, *host, options));
            break;
        }
        KeepForScreen(bitmap, options.screen);
        return settings::ImageKind::BitmapFile;
    } catch (const platform::EImageTooLarge&) {
        if (showMessages)
            ShowError("The picture in the file " + path + " is too large to show. Pictures of up to " +
                          std::to_string(platform::TBitmap::MaxPixels / 1000000) +
                          " million pixels can be shown.",
                      ErrorCaption);
        return LoadResult::TooLarge;
    } catch (const platform::EMetafileTooLarge&) {
        metafile.Clear();
        if (showMessages)
            ShowError("The drawing in the file " + path + " is too large to show.", ErrorCaption);
        return LoadResult::TooLarge;
    } catch (const std::exception&) {
        // A failed metafile load clears the metafile so no partial drawing stays.
        if (*format == FileFormat::Metafile)
            metafile.Clear();
        if (showMessages)
            ShowError(CorruptFileMessage(*format), ErrorCaption);
        return LoadResult::Corrupt;
    }
}

TDecodedFile DecodeFileAhead(const std::string& path, const DecodeOptions& options)
{
    TDecodedFile decoded;
    decoded.path = path;
    decoded.options = options;
    // The identity is taken first: a file replaced while it is decoded counts as changed.
    const auto identity = IdentityOf(path);
    if (identity) {
        decoded.device = identity->device;
        decoded.inode = identity->inode;
        decoded.size = identity->size;
        decoded.modified = identity->modified;
    }
    decoded.result = LoadImageFile(path, *decoded.bitmap, decoded.metafile, false, options);
    return decoded;
}

void LoadGifFile(const std::string& path, platform::TBitmap& bitmap)
{
    TGif gif;
    // A path that has no host form is passed on as empty text.
    gif.LoadFromFile(platform::ToHostPath(path).value_or(std::string()), bitmap);
}

bool LoadMainImage(settings::TScrnSavSettings& settings, platform::TBitmap& bitmap,
                   platform::TMetafile& metafile, bool showMessages, QSize screen, TDecodedFile* ahead)
{
    // Built-in main images are resource metafiles; any kind other than the three here loads
    // nothing and succeeds.
    switch (settings.FileType) {
    case settings::ImageKind::BuiltIn:
        metafile.Clear();
        return LoadResourceMetafile(settings.MainImageName, metafile);
    case settings::ImageKind::MetafileFile:
    case settings::ImageKind::BitmapFile:
        return LoadSlotFile(
            settings.MainImageName, settings.FileType, settings.ImageErrorLine, bitmap, metafile,
            showMessages, OptionsOf(settings, screen), ahead, [&metafile](int result) {
                // missingWMF is shown for a missing file, errorWMF for every other failure.
                LoadResourceMetafile(result == LoadResult::Missing ? "missingWMF" : "errorWMF", metafile);
            });
    default:
        return true;
    }
}

bool LoadBackgroundImage(settings::TScrnSavSettings& settings, platform::TBitmap& bitmap,
                         platform::TMetafile& metafile, bool showMessages, TDecodedFile* ahead)
{
    switch (settings.BackgroundFileType) {
    case settings::ImageKind::BuiltIn:
        // Built-in backgrounds are resource GIFs; whether the resource loads does not change the
        // true result.
        LoadResourceGif(settings.BackgroundName, bitmap);
        return true;
    case settings::ImageKind::MetafileFile:
    case settings::ImageKind::BitmapFile:
        return LoadSlotFile(
            settings.BackgroundName, settings.BackgroundFileType, settings.BackgroundErrorLine, bitmap,
            metafile, showMessages, OptionsOf(settings), ahead, [&bitmap](int result) {
                LoadResourceGif(result == LoadResult::Missing ? "missingGIF" : "errorGIF", bitmap);
            });
    default:
        return true;
    }
}

void ShowMainFolderPlaceholder(settings::TScrnSavSettings& settings, platform::TMetafile& metafile,
                               FolderProblem problem)
{
    // The folder's name becomes the error line and the slot becomes a single built-in picture, so
    // the placeholder is what it shows.
    LoadResourceMetafile(problem == FolderProblem::Missing ? "dirMissing" : "dirEmpty", metafile);
    settings.FileType = settings::ImageKind::BuiltIn;
    settings.MainSingleFileOrDirectory = 1;
    settings.ImageErrorLine = settings.MainImageName;
}

void ShowBackgroundFolderPlaceholder(settings::TScrnSavSettings& settings, platform::TBitmap& bitmap,
                                     FolderProblem problem)
{
    settings.BackgroundFileType = settings::ImageKind::BuiltIn;
    // Random backgrounds are switched off along with the folder mode.
    settings.RandomiseBackgrounds = 0;
    settings.BKSingleFileOrDirectory = 1;
    settings.BackgroundErrorLine = settings.BackgroundName;
    LoadResourceGif(problem == FolderProblem::Missing ? "dirMisGIF" : "dirEmptyGIF", bitmap);
}

int DetectFileSignature(const std::string& path)
{
    // Only the first two bytes are compared: "GI" gives GIF and "BM" gives bitmap. A missing,
    // unreadable or write-protected file gives SignatureNone.
    const auto host = platform::ExistingHostPath(path);
    if (!host)
        return SignatureNone;
    // The read-only attribute holds for every user, so a file without write permission is
    // refused even where the process could open it anyway (as root).
    using std::filesystem::perms;
    std::error_code error;
    const perms permissions = std::filesystem::status(*host, error).permissions();
    if (error ||
        (permissions & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none)
        return SignatureNone;
    // Opened for reading and writing, so a file this process may not write also fails here.
    std::fstream file(*host, std::ios::in | std::ios::out | std::ios::binary);
    char signature[2];
    // A file shorter than two bytes gives SignatureNone.
    if (!file || !file.read(signature, 2))
        return SignatureNone;
    if (signature[0] == 'G' && signature[1] == 'I')
        return SignatureGif;
    if (signature[0] == 'B' && signature[1] == 'M')
        return SignatureBitmap;
    return SignatureNone;
}

} // namespace imaging
