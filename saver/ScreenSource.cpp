/*
 * Turns a copy of the saver settings, or the screen records of a design file, into the sequence of
 * screens that the saver shows. The constructor reads the design, the message text files and the
 * image folders, and loads the pictures of the first screen. Each call to PrepareNextScreen then
 * advances the line, folder and screen indexes, loads the new pictures and marks the composition
 * stale. ComposedBitmap composes only when something reads it. After every prepare,
 * DecodeNextAhead starts decoding the files of the screen after it, and the shared terminated flag
 * is checked between loads so that a stop cuts a change short.
 */
#include "saver/ScreenSource.h"

#include "designer/document/ScreenDesign.h"
#include "imaging/BuiltInResources.h"
#include "imaging/ImageLoading.h"
#include "platform/AnsiText.h"
#include "platform/Canvas.h"
#include "platform/DriveTable.h"
#include "platform/Thread.h"
#include "settings/CodedValues.h"
#include "sound/SoundList.h"

#include <fstream>
#include <new>

namespace saver {

using imaging::StringList;
using settings::ImageKind::BitmapFile;
using settings::ImageKind::BuiltIn;
using settings::ImageKind::MetafileFile;
namespace FillStyle = settings::FillStyle;

namespace {

// A message line is kept to this many characters: far more than any screen shows, and wrapping
// and drawing a longer one would stall the saver.
constexpr size_t MaxMessageLineChars = 4096;

// Enough bytes for the kept characters, and one more character to cut away a partial one.
constexpr size_t MaxLineBytes = (MaxMessageLineChars + 1) * 4;

// Only these two kinds are read from disk, so only they can come from a folder or be decoded
// ahead.
bool IsFileKind(int kind)
{
    return kind == MetafileFile || kind == BitmapFile;
}

// The lines of a text file, ended by CR LF, LF or CR. `failed` tells that reading stopped
// early; the lines read until then are kept.
StringList ReadTextLines(const std::string& hostPath, bool& failed)
{
    StringList lines;
    std::ifstream file(hostPath, std::ios::binary);
    // When the file cannot be opened, `failed` starts true, the loop reads nothing and an empty
    // list returns.
    failed = !file;
    std::string line;
    bool lineOpen = false;
    bool truncated = false;
    char c;
    // A line cut at MaxLineBytes may end inside a character, so that part is dropped before the
    // line is converted and cut to MaxMessageLineChars.
    auto endLine = [&] {
        if (truncated)
            line = platform::WithoutPartialLastCharacter(std::move(line));
        truncated = false;
        lines.push_back(platform::CutToChars(platform::AnsiToUtf8(line), MaxMessageLineChars));
        line.clear();
        lineOpen = false;
    };
    while (!failed && file.get(c)) {
        if (c == '\r' || c == '\n') {
            endLine();
            // A CR followed by LF counts as one ending, so the pair does not add an empty line;
            // "a\r\n\nb" gives "a", "" and "b".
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
    // A last line without a line break is still kept, and a file ending in a break adds no empty
    // line after it.
    if (lineOpen)
        endLine();
    // bad() marks a read error; reaching the end of the file alone does not set it.
    if (file.bad())
        failed = true;
    return lines;
}

// The files matching any image mask are sorted ignoring case, so a sorted folder shows its images
// in name order.
StringList ListImageFolder(const std::string& folder)
{
    StringList files;
    for (const char* mask : imaging::ImageFileMasks)
        imaging::ListFiles(files, folder, mask);
    if (!files.empty())
        imaging::SortListIgnoringCase(files);
    return files;
}

// Entry `index` of `list`, which moves on and starts over at the end; `random` reshuffles the
// list whenever it starts over.
const std::string& NextEntry(StringList& list, int32_t& index, bool random)
{
    // A random list is reshuffled at the start of each pass (index 0), so a pass visits every
    // entry once in a fresh order.
    if (random && index == 0)
        imaging::ShuffleList(list);
    // An index out of range starts over at 0.
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        index = 0;
    const std::string& entry = list[index];
    // The index advances and wraps: with three entries, index 2 returns entry 2 and leaves the
    // index at 0, so the next call reshuffles when random.
    if (static_cast<size_t>(++index) >= list.size())
        index = 0;
    return entry;
}

// The entry NextEntry gives next, when the list is not reshuffled first; empty otherwise.
std::string UpcomingEntry(const StringList& list, int32_t index, bool reshuffles)
{
    // A random list at index 0 is reshuffled before its next entry is taken, so that entry is not
    // known yet and nothing can be decoded ahead.
    if (list.empty() || (reshuffles && index == 0))
        return {};
    return list[index < 0 || static_cast<size_t>(index) >= list.size() ? 0 : index];
}

} // namespace

TScreenSource::TScreenSource(const settings::TScrnSavSettings& settings, int screenWidth, int screenHeight,
                             bool lowColour, sound::TSoundPlayer* sound, const std::atomic<bool>& terminated)
    : screen_(screenWidth, screenHeight), lowColour_(lowColour), sound_(sound), terminated_(terminated),
      settings_(settings), pictures_(screenWidth, screenHeight)
{
    // Painting the next screen over the last is offered only above 256 colours.
    if (lowColour_ && settings_.TransFillColors == FillStyle::None)
        settings_.TransFillColors = FillStyle::Black;

    // Error lines carried in the given settings are cleared, so only failures of this source's own
    // loads are shown.
    settings_.ImageErrorLine.clear();
    settings_.BackgroundErrorLine.clear();
    settings_.SoundErrorLine.clear();

    // A design is read only when it is switched on and its file exists; otherwise design mode is
    // switched off, and DesignMode() is false from here on.
    if (settings_.ScreenDesignerOnOff != 0 && platform::ExistingHostPath(settings_.ScreenDesignerFilePath))
        ReadDesignFile();
    else
        settings_.ScreenDesignerOnOff = 0;

    // In design mode the pictures come from the screen records in PrepareNextDesignScreen, so
    // nothing is loaded here.
    if (!DesignMode()) {
        LoadMessageFile(settings_.TopMessage, topLines_, topFromFile_);
        LoadMessageFile(settings_.BottomMessage, bottomLines_, bottomFromFile_);
        LoadBackground();
        LoadMainImage();
        if (settings_.SoundOnOff != 0 && sound_)
            soundList_ = sound::BuildSoundFolderList(settings_.SoundDirectory);
        // Only when neither picture comes from a folder and neither message comes from a file is
        // the screen composed now; otherwise the first PrepareNextScreen picks the first entries
        // and composes them.
        if (settings_.MainSingleFileOrDirectory != settings::SourceMode::Directory &&
            settings_.BKSingleFileOrDirectory != settings::SourceMode::Directory && !topFromFile_ &&
            !bottomFromFile_)
            Compose();
    }
    pictures_.TakePalettes(lowColour_);
    CheckFillStyle();
    // Decoding of the first screen that will be prepared starts now, so its files are ready when
    // PrepareNextScreen needs them.
    DecodeNextAhead();
}

void TScreenSource::ReadDesignFile()
{
    const std::string path = settings_.ScreenDesignerFilePath;
    // Design sounds need interruption and design sounds both on and a player present.
    const bool designSounds = settings_.SoundInterrupt != 0 && sound_ && settings_.SoundSDOnOff != 0;
    designer::DesignReadResult read;
    // Running out of memory while reading takes the same path as a failed read, so the saver falls
    // back to its settings.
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
    // The sound list becomes the sound files of the screens that have sound on, in screen order;
    // when no screen has sound on it stays unset.
    if (designSounds) {
        StringList sounds;
        for (const auto& screen : designScreens_)
            if (screen.SoundOn != 0)
                sounds.push_back(screen.SoundFile);
        if (!sounds.empty())
            soundList_ = std::move(sounds);
    }
    // With a single screen, its record is applied at once, so the settings read after construction
    // already hold that screen's values.
    if (designScreens_.size() == 1)
        designer::ApplyScreen(settings_, designScreens_.front());
}

void TScreenSource::LoadMessageFile(std::string& message, std::optional<StringList>& lines, bool& fromFile)
{
    // A message that is not a full path is the text itself and is left unchanged.
    if (!imaging::IsFullPath(message))
        return;
    const std::string path = message;
    const auto host = platform::ExistingHostPath(path);
    // A missing file turns the message into a notice naming the path, and that notice is shown as
    // the text.
    if (!host) {
        message = "Text File Missing: " + path;
        return;
    }
    bool failed = false;
    lines = ReadTextLines(*host, failed);
    fromFile = true;
    // This is taken before the failure branch drops the lines. A file with no lines, or whose last
    // line is empty (for example "a\n\n"), counts as empty.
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
        // Until the first PrepareNextScreen, the message is the file's first line.
        message = lines->front();
    }
}

void TScreenSource::LoadBackground()
{
    const int kind = settings_.BackgroundFileType;
    auto load = [this] {
        imaging::LoadBackgroundImage(settings_, pictures_.BackgroundBitmap, pictures_.BackgroundMetafile,
                                     false);
    };
    if (kind == BuiltIn) {
        // Random tiles pick a built-in image by a random name. A built-in name that is a full path
        // cannot be a resource, so the background is dropped.
        if (settings_.RandomiseBackgrounds != 0)
            imaging::LoadResourceGif(imaging::RandomBackgroundName(), pictures_.BackgroundBitmap);
        else if (imaging::IsFullPath(settings_.BackgroundName))
            settings_.BackgroundFileType = settings::ImageKind::None;
        else
            imaging::LoadResourceGif(settings_.BackgroundName, pictures_.BackgroundBitmap);
    } else if (IsFileKind(kind) && settings_.BKSingleFileOrDirectory == settings::SourceMode::Directory) {
        // `load` reads settings_.BackgroundName, which OpenFolder replaces with the folder's only
        // file when it holds just one.
        OpenFolder({settings_.BackgroundName, settings_.BKSingleFileOrDirectory, backDirMode_, backFiles_,
                    load, [this](imaging::FolderProblem problem) {
                        imaging::ShowBackgroundFolderPlaceholder(settings_, pictures_.BackgroundBitmap,
                                                                 problem);
                    }});
    } else if (IsFileKind(kind)) {
        load();
    }
}

void TScreenSource::LoadMainImage()
{
    const int kind = settings_.FileType;
    auto load = [this] {
        imaging::LoadMainImage(settings_, pictures_.MainBitmap, pictures_.MainMetafile, false, screen_);
    };
    if (kind == BuiltIn) {
        // A built-in main image named by a full path cannot be a resource, so the main image is
        // dropped.
        if (imaging::IsFullPath(settings_.MainImageName))
            settings_.FileType = settings::ImageKind::None;
        else
            imaging::LoadResourceMetafile(settings_.MainImageName, pictures_.MainMetafile);
    } else if (IsFileKind(kind) && settings_.MainSingleFileOrDirectory == settings::SourceMode::Directory) {
        OpenFolder({settings_.MainImageName, settings_.MainSingleFileOrDirectory, mainDirMode_, mainFiles_,
                    load, [this](imaging::FolderProblem problem) {
                        imaging::ShowMainFolderPlaceholder(settings_, pictures_.MainMetafile, problem);
                    }});
    } else if (IsFileKind(kind)) {
        load();
    }
}

// A folder lists its images once. Missing or without images it becomes a placeholder; with
// one image it is that single file.
void TScreenSource::OpenFolder(const TFolderSlot& slot)
{
    // dirMode is set before the listing and cleared again for a placeholder or a single file, so
    // it ends true only for a folder of two or more images.
    slot.dirMode = true;
    slot.files.emplace();
    const bool exists = platform::ExistingHostPath(slot.name, platform::EntryKind::Folder).has_value();
    if (exists)
        *slot.files = ListImageFolder(slot.name);
    if (!exists || slot.files->empty()) {
        slot.showPlaceholder(exists ? imaging::FolderProblem::Empty : imaging::FolderProblem::Missing);
        // The source is moved away from Directory, so the constructor's compose test treats the
        // slot as an unchanging picture.
        slot.source = settings::SourceMode::BuiltInOrNone;
        slot.dirMode = false;
    } else if (slot.files->size() == 1) {
        // With one image, the slot loads that file once and stops being a folder, so later screen
        // changes do not reload it.
        slot.dirMode = false;
        slot.name = slot.files->front();
        slot.load();
        slot.source = settings_.TransOnOff != 0 ? settings::SourceMode::BuiltInOrNone
                                                : settings::SourceMode::SingleFile;
    }
}

// Painting a screen over itself shows nothing, so a saver whose screen never changes erases
// in black instead.
void TScreenSource::CheckFillStyle()
{
    // This applies only when transitions are on and would paint without a fill.
    if (settings_.TransFillColors != FillStyle::None || settings_.TransOnOff == 0)
        return;
    // Without folders or a design, only random built-in tiles can vary the screen; when they are
    // off, or the background is a single file, the fill becomes black.
    if (!mainDirMode_ && !backDirMode_ && !DesignMode()) {
        if (settings_.RandomiseBackgrounds == 0 ||
            settings_.BKSingleFileOrDirectory == settings::SourceMode::SingleFile)
            settings_.TransFillColors = FillStyle::Black;
    }
    // A list is unchanging when it holds one entry and the other list, if present, holds one too;
    // for example, one main file and no background list gives black.
    auto unchanging = [](const std::optional<StringList>& own, const std::optional<StringList>& other) {
        return own && ((other && own->size() == 1 && other->size() == 1) || (!other && own->size() == 1));
    };
    if (unchanging(mainFiles_, backFiles_) || unchanging(backFiles_, mainFiles_))
        settings_.TransFillColors = FillStyle::Black;
    if (DesignMode() && designScreens_.size() == 1) {
        settings_.TransFillColors = FillStyle::Black;
        // The record's fill is set as well, because PrepareNextDesignScreen applies that record to
        // the settings again on every change.
        designScreens_.front().FillStyle = FillStyle::Black;
    }
}

void TScreenSource::PrepareNextScreen()
{
    if (DesignMode())
        PrepareNextDesignScreen();
    else
        PrepareNextSettingsScreen();
    // A stopped source starts no further decode.
    if (!Terminated())
        DecodeNextAhead();
}

// The files of the next screen, where they are known before its turn, decode while this one shows.
void TScreenSource::DecodeNextAhead()
{
    using settings::DirectoryOrder::Random;
    if (DesignMode()) {
        // A random design at index 0 reshuffles first, so the next record is not known yet and
        // nothing is decoded ahead.
        if (settings_.ScreenDesignRandom == 1 && designScreenIndex_ == 0)
            return;
        // A copy takes the next record's values, so settings_ keeps describing the current screen
        // while the names and options of the next files are read.
        settings::TScrnSavSettings next = settings_;
        designer::ApplyScreen(next, designScreens_[designScreenIndex_]);
        // An empty name for a picture whose kind is not a file decodes nothing for that picture.
        ahead_.Start(IsFileKind(next.FileType) ? next.MainImageName : std::string(),
                     imaging::OptionsOf(next, screen_),
                     IsFileKind(next.BackgroundFileType) ? next.BackgroundName : std::string(),
                     imaging::OptionsOf(next));
        return;
    }
    ahead_.Start(mainDirMode_
                     ? UpcomingEntry(*mainFiles_, mainIndex_, settings_.MainDirRandomOrSort == Random)
                     : std::string(),
                 imaging::OptionsOf(settings_, screen_),
                 backDirMode_ ? UpcomingEntry(*backFiles_, backIndex_, settings_.BKDirRandomOrSort == Random)
                              : std::string(),
                 imaging::OptionsOf(settings_));
}

void TScreenSource::PrepareNextSettingsScreen()
{
    if (topFromFile_)
        settings_.TopMessage = NextEntry(*topLines_, topIndex_, settings_.TopTextRandom != 0);
    if (bottomFromFile_)
        settings_.BottomMessage = NextEntry(*bottomLines_, bottomIndex_, settings_.BottomTextRandom != 0);

    const bool randomTile = settings_.BackgroundFileType == BuiltIn && settings_.RandomiseBackgrounds != 0;
    if (backDirMode_) {
        // A random folder is shuffled here at the start of each pass, so NextEntry is called
        // without reshuffling; an entry at index 0 of a random list had nothing decoded ahead.
        if (settings_.BKDirRandomOrSort == settings::DirectoryOrder::Random && backIndex_ == 0)
            imaging::ShuffleList(*backFiles_);
        if (Terminated())
            return;
        settings_.BackgroundName = NextEntry(*backFiles_, backIndex_, false);
        // A placeholder took the place of an earlier entry; every entry is loaded as a file. Its
        // error line stays until another error replaces it, so that a person sees that a file of
        // the folder failed.
        if (settings_.BackgroundFileType == BuiltIn)
            settings_.BackgroundFileType = BitmapFile;
        imaging::LoadBackgroundImage(settings_, pictures_.BackgroundBitmap, pictures_.BackgroundMetafile,
                                     false, ahead_.Background());
    } else if (randomTile) {
        imaging::LoadResourceGif(imaging::RandomBackgroundName(), pictures_.BackgroundBitmap);
    }

    if (mainDirMode_) {
        if (settings_.MainDirRandomOrSort == settings::DirectoryOrder::Random && mainIndex_ == 0)
            imaging::ShuffleList(*mainFiles_);
        settings_.MainImageName = NextEntry(*mainFiles_, mainIndex_, false);
        if (Terminated())
            return;
        // A built-in kind left by a placeholder is switched to a file kind, so the folder entry is
        // loaded from disk.
        if (settings_.FileType == BuiltIn)
            settings_.FileType = MetafileFile;
        imaging::LoadMainImage(settings_, pictures_.MainBitmap, pictures_.MainMetafile, false, screen_,
                               ahead_.Main());
    }

    // Composition happens only when something varies; an unchanging settings screen keeps the
    // composition marked at construction.
    if (mainDirMode_ || backDirMode_ || topFromFile_ || bottomFromFile_ || randomTile) {
        if (Terminated())
            return;
        Compose();
    }
    // A sound list exists here only when sound was on and a player was given to the constructor.
    if (soundList_ && sound_ && !Terminated())
        platform::RunOnMainThread(
            [this] { sound::SettingsModeSoundStep(*sound_, settings_, *soundList_, soundIndex_); });
}

void TScreenSource::PrepareNextDesignScreen()
{
    // The records are reshuffled each time the index returns to 0.
    if (settings_.ScreenDesignRandom == 1 && designScreenIndex_ == 0)
        designer::ShuffleScreens(designScreens_);
    const designer::TScreenRec& screen = designScreens_[designScreenIndex_];
    designer::ApplyScreen(settings_, screen);
    imaging::LoadMainImage(settings_, pictures_.MainBitmap, pictures_.MainMetafile, false, screen_,
                           ahead_.Main());
    if (Terminated())
        return;
    imaging::LoadBackgroundImage(settings_, pictures_.BackgroundBitmap, pictures_.BackgroundMetafile, false,
                                 ahead_.Background());
    if (Terminated())
        return;
    Compose();
    // A screen's sound step runs when the screen has a sound or interruption is on, and only while
    // design sounds are on.
    if ((screen.SoundOn != 0 || settings_.SoundInterrupt != 0) && settings_.SoundSDOnOff != 0 && sound_ &&
        !Terminated())
        platform::RunOnMainThread([this, &screen] {
            sound::DesignModeSoundStep(*sound_, settings_, soundList_ ? &*soundList_ : nullptr, soundIndex_,
                                       screen.SoundOn != 0, screen.SoundFile);
        });
    // The record just applied can bring back a None fill; on a low-colour display it becomes black
    // again, as in the constructor.
    if (lowColour_ && settings_.TransFillColors == FillStyle::None)
        settings_.TransFillColors = FillStyle::Black;
    // The index moves on only after a full change: with three screens it runs 0, 1, 2, 0. An early
    // return on stop leaves the index where it was.
    if (++designScreenIndex_ >= designScreens_.size())
        designScreenIndex_ = 0;
}

void TScreenSource::Compose()
{
    // Palettes are taken from the new pictures now, while the composition waits for
    // ComposedBitmap.
    pictures_.TakePalettes(lowColour_);
    compositionStale_ = true;
}

const platform::TBitmap& TScreenSource::ComposedBitmap() const
{
    if (compositionStale_) {
        // This runs on the first read after a change; later reads return the stored composition
        // until Compose marks it stale again.
        pictures_.Compose(settings_);
        // A composition cut short by a stop is done again should anything still look.
        compositionStale_ = Terminated();
    }
    return pictures_.Composition;
}

void TScreenSource::RealizePalettes(platform::TCanvas& canvas) const
{
    pictures_.RealizePalettes(canvas, settings_);
}

} // namespace saver
