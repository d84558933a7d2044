#include "saver/ScreenSource.h"

#include "designer/ScreenDesign.h"
#include "imaging/BuiltInResources.h"
#include "imaging/ImageKind.h"
#include "imaging/ImageLoading.h"
#include "platform/AnsiText.h"
#include "platform/Canvas.h"
#include "platform/DriveTable.h"
#include "saver/ScreenComposer.h"
#include "sound/SoundList.h"

#include <filesystem>
#include <fstream>
#include <new>

namespace saver {

using imaging::StringList;
using imaging::ImageKind::BitmapFile;
using imaging::ImageKind::BuiltIn;
using imaging::ImageKind::MetafileFile;

namespace {

constexpr int DirectorySource = 3;

// A message line is kept to this many characters: far more than any screen shows, and wrapping
// and drawing a longer one would stall the saver.
constexpr size_t MaxMessageLineChars = 4096;

// Enough bytes for the kept characters, and one more character to cut away a partial one.
constexpr size_t MaxLineBytes = (MaxMessageLineChars + 1) * 4;

// A line cut short may end inside a UTF-8 character, which would make the whole line read as
// Windows-1252; the partial character goes.
void DropPartialCharacter(std::string& bytes)
{
    size_t start = bytes.size();
    while (start > 0 && (static_cast<unsigned char>(bytes[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start > 0 && static_cast<unsigned char>(bytes[start - 1]) >= 0xC0)
        bytes.resize(start - 1);
}

bool IsFileKind(int kind)
{
    return kind == MetafileFile || kind == BitmapFile;
}

std::optional<std::filesystem::path> ExistingHostPath(const std::string& path, bool directory)
{
    const auto host = platform::ToHostPath(path);
    std::error_code error;
    if (!host)
        return std::nullopt;
    const bool exists = directory ? std::filesystem::is_directory(*host, error)
                                  : std::filesystem::is_regular_file(*host, error);
    return exists ? std::optional<std::filesystem::path>(*host) : std::nullopt;
}

// The lines of a text file, ended by CR LF, LF or CR. `failed` tells that reading stopped
// early; the lines read until then are kept.
StringList ReadTextLines(const std::filesystem::path& hostPath, bool& failed)
{
    StringList lines;
    std::ifstream file(hostPath, std::ios::binary);
    failed = !file;
    std::string line;
    bool lineOpen = false;
    bool truncated = false;
    char c;
    auto endLine = [&] {
        if (truncated)
            DropPartialCharacter(line);
        truncated = false;
        lines.push_back(platform::CutToChars(platform::AnsiToUtf8(line), MaxMessageLineChars));
        line.clear();
        lineOpen = false;
    };
    while (!failed && file.get(c)) {
        if (c == '\r' || c == '\n') {
            endLine();
            if (c == '\r' && file.peek() == '\n')
                file.get();
        } else {
            // Bytes past the kept length are skipped at once, so a huge line costs no memory.
            if (line.size() < MaxLineBytes)
                line.push_back(c);
            else
                truncated = true;
            lineOpen = true;
        }
    }
    if (lineOpen)
        endLine();
    if (file.bad())
        failed = true;
    return lines;
}

StringList ListImageFolder(const std::string& folder)
{
    StringList files;
    for (const char* mask : imaging::ImageFileMasks)
        imaging::ListFiles(files, folder, mask);
    if (!files.empty())
        imaging::SortListIgnoringCase(files);
    return files;
}

platform::LogPalette PaletteOf(const platform::TBitmap& bitmap)
{
    return bitmap.Palette().empty() ? nullptr : &bitmap.Palette();
}

// Entry `index` of `list`, which moves on and starts over at the end; `random` reshuffles the
// list whenever it starts over.
const std::string& NextEntry(StringList& list, int32_t& index, bool random)
{
    if (random && index == 0)
        imaging::ShuffleList(list);
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        index = 0;
    const std::string& entry = list[index];
    if (static_cast<size_t>(++index) >= list.size())
        index = 0;
    return entry;
}

} // namespace

TScreenSource::TScreenSource(int screenWidth, int screenHeight, bool lowColour, sound::TSoundPlayer* sound,
                             const std::atomic<bool>& terminated)
    : screenWidth_(screenWidth), screenHeight_(screenHeight), lowColour_(lowColour), sound_(sound),
      terminated_(terminated)
{
    settings_.Read();
    // Painting the next screen over the last is offered only above 256 colours.
    if (lowColour_ && settings_.TransFillColors == 2)
        settings_.TransFillColors = 0;

    composedBitmap_.SetSize(screenWidth_, screenHeight_);
    if (!composedBitmap_.Empty())
        composedBitmap_.Canvas().FillRect(QRect(0, 0, screenWidth_, screenHeight_), 0);

    settings_.ImageErrorLine.clear();
    settings_.BackgroundErrorLine.clear();
    settings_.SoundErrorLine.clear();

    if (settings_.ScreenDesignerOnOff != 0 && ExistingHostPath(settings_.ScreenDesignerFilePath, false))
        ReadDesignFile();
    else
        settings_.ScreenDesignerOnOff = 0;

    if (!DesignMode()) {
        LoadMessageFile(settings_.TopMessage, topLines_, topFromFile_);
        LoadMessageFile(settings_.BottomMessage, bottomLines_, bottomFromFile_);
        LoadBackground();
        LoadMainImage();
        if (settings_.SoundOnOff != 0 && sound_)
            soundList_ = sound::BuildSoundFolderList(settings_.SoundDirectory);
        if (settings_.MainSingleFileOrDirectory != DirectorySource &&
            settings_.BKSingleFileOrDirectory != DirectorySource && !topFromFile_ && !bottomFromFile_)
            Compose();
    }
    CheckFillStyle();
}

void TScreenSource::ReadDesignFile()
{
    const std::string path = settings_.ScreenDesignerFilePath;
    const bool designSounds = settings_.SoundInterrupt != 0 && sound_ && settings_.SoundSDOnOff != 0;
    designer::DesignReadResult read;
    try {
        read = designer::ReadDesignFile(path);
    } catch (const std::bad_alloc&) {
        read.status = designer::DesignReadStatus::OutOfMemory;
    }
    if (read.status != designer::DesignReadStatus::Ok) {
        settings_.ScreenDesignerOnOff = 0;
        settings_.ImageErrorLine = "ERROR: Reading File " + path + " into memory.";
        return;
    }
    // A design without screens has nothing to show: the settings are shown instead.
    if (read.screens.empty()) {
        settings_.ScreenDesignerOnOff = 0;
        return;
    }
    designScreens_ = std::move(read.screens);
    if (designSounds) {
        StringList sounds;
        for (const auto& screen : designScreens_)
            if (screen.SoundOn != 0)
                sounds.push_back(screen.SoundFile);
        if (!sounds.empty())
            soundList_ = std::move(sounds);
    }
    if (designScreens_.size() == 1)
        designer::ApplyScreen(settings_, designScreens_.front());
}

void TScreenSource::LoadMessageFile(std::string& message, std::optional<StringList>& lines, bool& fromFile)
{
    if (!imaging::IsFullPath(message))
        return;
    const std::string path = message;
    const auto host = ExistingHostPath(path, false);
    if (!host) {
        message = "Text File Missing: " + path;
        return;
    }
    bool failed = false;
    lines = ReadTextLines(*host, failed);
    fromFile = true;
    const bool lastLineEmpty = lines->empty() || lines->back().empty();
    if (failed) {
        message = "Error loading " + path;
        lines.reset();
        fromFile = false;
    }
    if (lastLineEmpty) {
        message += " is empty";
        lines.reset();
        fromFile = false;
    } else if (!failed) {
        message = lines->front();
    }
}

void TScreenSource::LoadBackground()
{
    const int kind = settings_.BackgroundFileType;
    auto load = [this] {
        imaging::LoadBackgroundImage(settings_, backgroundBitmap_, backgroundMetafile_, false);
    };
    if (kind == BuiltIn) {
        if (settings_.RandomiseBackgrounds != 0)
            imaging::LoadResourceGif(imaging::RandomBackgroundName(), backgroundBitmap_);
        else if (imaging::IsFullPath(settings_.BackgroundName))
            settings_.BackgroundFileType = imaging::ImageKind::None;
        else
            imaging::LoadResourceGif(settings_.BackgroundName, backgroundBitmap_);
    } else if (IsFileKind(kind) && settings_.BKSingleFileOrDirectory == DirectorySource) {
        OpenFolder({settings_.BackgroundName, settings_.BKSingleFileOrDirectory, backDirMode_, backFiles_,
                    load, [this](imaging::FolderProblem problem) {
                        imaging::ShowBackgroundFolderPlaceholder(settings_, backgroundBitmap_, problem);
                    }});
    } else if (IsFileKind(kind)) {
        load();
    }
}

void TScreenSource::LoadMainImage()
{
    const int kind = settings_.FileType;
    auto load = [this] {
        imaging::LoadMainImage(settings_, mainImageBitmap_, mainImageMetafile_, false,
                               {screenWidth_, screenHeight_});
    };
    if (kind == BuiltIn) {
        if (imaging::IsFullPath(settings_.MainImageName))
            settings_.FileType = imaging::ImageKind::None;
        else
            imaging::LoadResourceMetafile(settings_.MainImageName, mainImageMetafile_);
    } else if (IsFileKind(kind) && settings_.MainSingleFileOrDirectory == DirectorySource) {
        OpenFolder({settings_.MainImageName, settings_.MainSingleFileOrDirectory, mainDirMode_, mainFiles_,
                    load, [this](imaging::FolderProblem problem) {
                        imaging::ShowMainFolderPlaceholder(settings_, mainImageMetafile_, problem);
                    }});
    } else if (IsFileKind(kind)) {
        load();
    }
}

// A folder lists its images once. Missing or without images it becomes a placeholder; with
// one image it is that single file.
void TScreenSource::OpenFolder(const TFolderSlot& slot)
{
    slot.dirMode = true;
    slot.files.emplace();
    const bool exists = ExistingHostPath(slot.name, true).has_value();
    if (exists)
        *slot.files = ListImageFolder(slot.name);
    if (!exists || slot.files->empty()) {
        slot.showPlaceholder(exists ? imaging::FolderProblem::Empty : imaging::FolderProblem::Missing);
        slot.source = 0;
        slot.dirMode = false;
    } else if (slot.files->size() == 1) {
        slot.dirMode = false;
        slot.name = slot.files->front();
        slot.load();
        slot.source = settings_.TransOnOff != 0 ? 0 : 1;
    }
}

// Painting a screen over itself shows nothing, so a saver whose screen never changes erases
// in black instead.
void TScreenSource::CheckFillStyle()
{
    if (settings_.TransFillColors != 2 || settings_.TransOnOff == 0)
        return;
    if (!mainDirMode_ && !backDirMode_ && !DesignMode()) {
        if (settings_.RandomiseBackgrounds == 0 || settings_.BKSingleFileOrDirectory == 1)
            settings_.TransFillColors = 0;
    }
    auto unchanging = [](const std::optional<StringList>& own, const std::optional<StringList>& other) {
        return own && ((other && own->size() == 1 && other->size() == 1) || (!other && own->size() == 1));
    };
    if (unchanging(mainFiles_, backFiles_) || unchanging(backFiles_, mainFiles_))
        settings_.TransFillColors = 0;
    if (DesignMode() && designScreens_.size() == 1) {
        settings_.TransFillColors = 0;
        designScreens_.front().FillStyle = 0;
    }
}

void TScreenSource::PrepareNextScreen()
{
    if (DesignMode())
        PrepareNextDesignScreen();
    else
        PrepareNextSettingsScreen();
}

void TScreenSource::PrepareNextSettingsScreen()
{
    if (topFromFile_)
        settings_.TopMessage = NextEntry(*topLines_, topIndex_, settings_.TopTextRandom != 0);
    if (bottomFromFile_)
        settings_.BottomMessage = NextEntry(*bottomLines_, bottomIndex_, settings_.BottomTextRandom != 0);

    const bool randomTile = settings_.BackgroundFileType == BuiltIn && settings_.RandomiseBackgrounds != 0;
    if (backDirMode_) {
        if (settings_.BKDirRandomOrSort == 1 && backIndex_ == 0)
            imaging::ShuffleList(*backFiles_);
        if (Terminated())
            return;
        settings_.BackgroundName = NextEntry(*backFiles_, backIndex_, false);
        // A placeholder took the place of an earlier entry; every entry is loaded as a file, and
        // the earlier entry's error line goes with its placeholder.
        if (settings_.BackgroundFileType == BuiltIn) {
            settings_.BackgroundFileType = BitmapFile;
            settings_.BackgroundErrorLine.clear();
        }
        imaging::LoadBackgroundImage(settings_, backgroundBitmap_, backgroundMetafile_, false);
    } else if (randomTile) {
        imaging::LoadResourceGif(imaging::RandomBackgroundName(), backgroundBitmap_);
    }

    if (mainDirMode_) {
        if (settings_.MainDirRandomOrSort == 1 && mainIndex_ == 0)
            imaging::ShuffleList(*mainFiles_);
        settings_.MainImageName = NextEntry(*mainFiles_, mainIndex_, false);
        if (Terminated())
            return;
        if (settings_.FileType == BuiltIn) {
            settings_.FileType = MetafileFile;
            settings_.ImageErrorLine.clear();
        }
        imaging::LoadMainImage(settings_, mainImageBitmap_, mainImageMetafile_, false,
                               {screenWidth_, screenHeight_});
    }

    if (mainDirMode_ || backDirMode_ || topFromFile_ || bottomFromFile_ || randomTile) {
        if (Terminated())
            return;
        Compose();
    }
    if (soundList_ && sound_)
        sound::SettingsModeSoundStep(*sound_, settings_, *soundList_, soundIndex_);
}

void TScreenSource::PrepareNextDesignScreen()
{
    if (settings_.ScreenDesignRandom == 1 && designScreenIndex_ == 0)
        designer::ShuffleScreens(designScreens_);
    const designer::TScreenRec& screen = designScreens_[designScreenIndex_];
    designer::ApplyScreen(settings_, screen);
    imaging::LoadMainImage(settings_, mainImageBitmap_, mainImageMetafile_, false,
                           {screenWidth_, screenHeight_});
    if (Terminated())
        return;
    imaging::LoadBackgroundImage(settings_, backgroundBitmap_, backgroundMetafile_, false);
    if (Terminated())
        return;
    Compose();
    if ((screen.SoundOn != 0 || settings_.SoundInterrupt != 0) && settings_.SoundSDOnOff != 0 && sound_)
        sound::DesignModeSoundStep(*sound_, settings_, soundList_ ? &*soundList_ : nullptr, soundIndex_,
                                   screen.SoundOn != 0, screen.SoundFile);
    if (lowColour_ && settings_.TransFillColors == 2)
        settings_.TransFillColors = 0;
    if (++designScreenIndex_ >= designScreens_.size())
        designScreenIndex_ = 0;
}

void TScreenSource::Compose()
{
    ComposeScreen(composedBitmap_, backgroundBitmap_, mainImageBitmap_, settings_, mainImageMetafile_,
                  backgroundMetafile_);
}

void TScreenSource::RealizePalettes(platform::TCanvas& canvas) const
{
    RealizeScreenPalettes(canvas, PaletteOf(mainImageBitmap_), PaletteOf(backgroundBitmap_), settings_);
}

} // namespace saver
