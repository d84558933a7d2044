#include "imaging/ImageLoading.h"

#include "imaging/BuiltInResources.h"
#include "imaging/Gif.h"
#include "imaging/JpegDecoder.h"
#include "platform/Bitmap.h"
#include "platform/DriveTable.h"
#include "platform/MessageBox.h"
#include "platform/metafile/Metafile.h"
#include "settings/CodedValues.h"
#include "settings/ScrnSavSettings.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace imaging {

namespace {

enum class FileFormat { Bitmap, Gif, Metafile, Jpeg };

constexpr const char* ErrorCaption = "There has been an error.";

// The first of these found anywhere in the upper-cased path wins, folders included.
std::optional<FileFormat> FormatByExtension(const std::string& path)
{
    std::string upper = path;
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
    return std::nullopt;
}

const char* CorruptFileMessage(FileFormat format)
{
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
    case FileFormat::Metafile:
        break;
    }
    return "There has been an error in trying to load your file from disk. The file may be damaged or is not "
           "a "
           "true Windows Metafile.";
}

void ShowError(const std::string& text, const std::string& caption)
{
    platform::ShowMessage({text, caption, platform::MessageIcon::Exclamation, platform::MessageButtons::Ok});
}

std::string ErrorLine(int result, const std::string& name)
{
    switch (result) {
    case LoadResult::UnknownExtension:
        return " ERROR!! Unknown File Format!  -  " + name;
    case LoadResult::Missing:
        return " ERROR!! File Missing!  -  " + name;
    case LoadResult::TooLarge:
        return " ERROR!! File Too Large!  -  " + name;
    default:
        return " ERROR!! File Corrupt!  -  " + name;
    }
}

// The file kinds of either slot. A file that fails leaves the placeholder for its result, an
// error line naming it and the kind "built-in".
bool LoadSlotFile(const std::string& name, int32_t& kind, std::string& errorLine, platform::TBitmap& bitmap,
                  platform::TMetafile& metafile, bool showMessages,
                  const std::function<void(int)>& showPlaceholder)
{
    const int result = LoadImageFile(name, bitmap, metafile, showMessages);
    if (result > 0) {
        kind = result;
        return true;
    }
    errorLine = ErrorLine(result, name);
    showPlaceholder(result);
    kind = settings::ImageKind::BuiltIn;
    return false;
}

} // namespace

int LoadImageFile(const std::string& path, platform::TBitmap& bitmap, platform::TMetafile& metafile,
                  bool showMessages)
{
    const auto format = FormatByExtension(path);
    if (!format) {
        if (showMessages)
            ShowError(
                "The file you chose does not have the proper file extension(*.BMP, *.GIF, *.JPG, *.EMF, or "
                "*.WMF). The file may not be a Windows graphics file.",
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
            metafile.Clear();
            metafile.LoadFromFile(*host);
            return settings::ImageKind::MetafileFile;
        case FileFormat::Bitmap:
            bitmap.LoadFromFile(*host);
            break;
        case FileFormat::Gif:
            LoadGifFile(path, bitmap);
            break;
        case FileFormat::Jpeg:
            bitmap.Assign(DecodeJpegFile(*host));
            break;
        }
        return settings::ImageKind::BitmapFile;
    } catch (const std::exception& failure) {
        if (*format == FileFormat::Metafile)
            metafile.Clear();
        if (showMessages)
            ShowError(CorruptFileMessage(*format), ErrorCaption);
        return dynamic_cast<const platform::EMetafileTooLarge*>(&failure) ? LoadResult::TooLarge
                                                                          : LoadResult::Corrupt;
    }
}

void LoadGifFile(const std::string& path, platform::TBitmap& bitmap)
{
    TGif gif;
    gif.LoadFromFile(platform::ToHostPath(path).value_or(std::string()), bitmap);
}

bool LoadMainImage(settings::TScrnSavSettings& settings, platform::TBitmap& bitmap,
                   platform::TMetafile& metafile, bool showMessages)
{
    switch (settings.FileType) {
    case settings::ImageKind::BuiltIn:
        metafile.Clear();
        return LoadResourceMetafile(settings.MainImageName, metafile);
    case settings::ImageKind::MetafileFile:
    case settings::ImageKind::BitmapFile:
        return LoadSlotFile(settings.MainImageName, settings.FileType, settings.ImageErrorLine, bitmap,
                            metafile, showMessages, [&metafile](int result) {
                                LoadResourceMetafile(
                                    result == LoadResult::Missing ? "missingWMF" : "errorWMF", metafile);
                            });
    default:
        return true;
    }
}

bool LoadBackgroundImage(settings::TScrnSavSettings& settings, platform::TBitmap& bitmap,
                         platform::TMetafile& metafile, bool showMessages)
{
    switch (settings.BackgroundFileType) {
    case settings::ImageKind::BuiltIn:
        LoadResourceGif(settings.BackgroundName, bitmap);
        return true;
    case settings::ImageKind::MetafileFile:
    case settings::ImageKind::BitmapFile:
        return LoadSlotFile(
            settings.BackgroundName, settings.BackgroundFileType, settings.BackgroundErrorLine, bitmap,
            metafile, showMessages, [&bitmap](int result) {
                LoadResourceGif(result == LoadResult::Missing ? "missingGIF" : "errorGIF", bitmap);
            });
    default:
        return true;
    }
}

void ShowMainFolderPlaceholder(settings::TScrnSavSettings& settings, platform::TMetafile& metafile,
                               FolderProblem problem)
{
    LoadResourceMetafile(problem == FolderProblem::Missing ? "dirMissing" : "dirEmpty", metafile);
    settings.FileType = settings::ImageKind::BuiltIn;
    settings.MainSingleFileOrDirectory = 1;
    settings.ImageErrorLine = settings.MainImageName;
}

void ShowBackgroundFolderPlaceholder(settings::TScrnSavSettings& settings, platform::TBitmap& bitmap,
                                     FolderProblem problem)
{
    settings.BackgroundFileType = settings::ImageKind::BuiltIn;
    settings.RandomiseBackgrounds = 0;
    settings.BKSingleFileOrDirectory = 1;
    settings.BackgroundErrorLine = settings.BackgroundName;
    LoadResourceGif(problem == FolderProblem::Missing ? "dirMisGIF" : "dirEmptyGIF", bitmap);
}

int DetectFileSignature(const std::string& path)
{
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
    std::fstream file(*host, std::ios::in | std::ios::out | std::ios::binary);
    char signature[2];
    if (!file || !file.read(signature, 2))
        return SignatureNone;
    if (signature[0] == 'G' && signature[1] == 'I')
        return SignatureGif;
    if (signature[0] == 'B' && signature[1] == 'M')
        return SignatureBitmap;
    return SignatureNone;
}

} // namespace imaging
