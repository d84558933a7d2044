/*
 * Keeps the designer's ordered list of screen records and moves it between memory, .mrv files and
 * the settings that painting reads. A design file is just the records back to back, each
 * ScreenRecSize bytes, written by WriteScreenRec and read by ReadScreenRec. There is no header or
 * count, so the file length gives the number of screens. TScreenDesign edits the list in place
 * while keeping at least one screen and CurrentScreen within 1 to N. It sets Modified and Saved as
 * commands succeed. NewScreenTemplate carries formatting from one new screen to the next.
 * ApplyScreen copies one record into a settings object for composing.
 */
#include "designer/document/ScreenDesign.h"

#include "platform/AtomicFile.h"
#include "platform/DriveTable.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "settings/ScrnSavSettings.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <utility>

namespace designer {

namespace {

constexpr uint32_t White = 0xFFFFFF;

void ShowMessage(const std::string& text, const std::string& caption,
                 platform::MessageIcon icon = platform::MessageIcon::None)
{
    platform::ShowMessage({text, caption, icon, platform::MessageButtons::Ok});
}

// The settings hold these values signed. A stored value of 2^31 or more becomes INT32_MAX rather
// than wrapping to a negative number: a kind stays "5 or more" (a file the loader judges by its
// extension), and a size or position stays too large instead of turning into a small or negative
// value that means something else.
int32_t ToSetting(uint32_t value)
{
    // For example, a stored 3000000000 becomes 2147483647.
    return int32_t(std::min<uint32_t>(value, INT32_MAX));
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The whole file is built in memory first so the save hands ReplaceFileContents one complete
// buffer of N × ScreenRecSize bytes.
std::string DesignFileBytes(const std::vector<TScreenRec>& screens)
{
    std::string bytes;
    bytes.reserve(screens.size() * ScreenRecSize);
    for (const TScreenRec& rec : screens) {
        const ScreenRecBytes record = WriteScreenRec(rec);
        bytes.append(record.begin(), record.end());
    }
    return bytes;
}

} // namespace

TScreenRec DefaultScreenTemplate()
{
    // Only the formatting fields set here survive, because NewScreenRec copies formatting alone
    // and leaves the content fields empty.
    TScreenRec formatting;
    formatting.SizeBitmap = 0;
    formatting.TopFont = "Arial";
    formatting.TopFontSize = 42;
    formatting.TopBold = 1;
    formatting.TopFontColor = 0xFFFF;
    formatting.TopTextPos = 1;
    formatting.BottomFont = "Arial";
    formatting.BottomFontSize = 42;
    formatting.BottomBold = 1;
    formatting.BottomFontColor = 0xFF00;
    formatting.BottomTextPos = 1;
    formatting.FillStyle = 2;
    formatting.Delay = 7;
    return NewScreenRec(formatting);
}

TScreenRec NewScreenRec(const TScreenRec& formatting)
{
    TScreenRec rec;
    // This is the colour IsBlankScreen checks, so a fresh screen counts as blank until its content
    // or background colour changes.
    rec.BackColor = White;
    rec.SizeBitmap = formatting.SizeBitmap;
    rec.TopFont = formatting.TopFont;
    rec.TopFontSize = formatting.TopFontSize;
    rec.TopBold = formatting.TopBold;
    rec.TopItalic = formatting.TopItalic;
    rec.TopUnderline = formatting.TopUnderline;
    rec.TopStrikeout = formatting.TopStrikeout;
    rec.TopFontColor = formatting.TopFontColor;
    rec.TopTextPos = formatting.TopTextPos;
    rec.BottomFont = formatting.BottomFont;
    rec.BottomFontSize = formatting.BottomFontSize;
    rec.BottomBold = formatting.BottomBold;
    rec.BottomItalic = formatting.BottomItalic;
    rec.BottomUnderline = formatting.BottomUnderline;
    rec.BottomStrikeout = formatting.BottomStrikeout;
    rec.BottomFontColor = formatting.BottomFontColor;
    rec.BottomTextPos = formatting.BottomTextPos;
    rec.FillStyle = formatting.FillStyle;
    rec.Delay = formatting.Delay;
    return rec;
}

// Only content counts: images, file types, texts, sound and background colour. A screen that
// differs only in fonts, fill style, delay or sizing is still blank.
bool IsBlankScreen(const TScreenRec& rec)
{
    return rec.MainImage.empty() && rec.MainFileType == 0 && rec.TopText.empty() && rec.BackImage.empty() &&
           rec.BackFileType == 0 && rec.BackColor == White && rec.BottomText.empty() && rec.SoundFile.empty();
}

void ApplyScreen(settings::TScrnSavSettings& settings, const TScreenRec& rec)
{
    settings.MainImageName = rec.MainImage;
    settings.FileType = ToSetting(rec.MainFileType);
    settings.SizeBitmap = rec.SizeBitmap;
    settings.TopMessage = rec.TopText;
    settings.TopFont = rec.TopFont;
    settings.TopFontSize = ToSetting(rec.TopFontSize);
    settings.TopFontBold = rec.TopBold;
    settings.TopFontItalic = rec.TopItalic;
    settings.TopFontUnderline = rec.TopUnderline;
    settings.TopFontStrikeout = rec.TopStrikeout;
    // Colours go into the settings as decimal text; for example, 0xFF00 becomes "65280".
    settings.TopFontColor = std::to_string(rec.TopFontColor);
    settings.TopTextPos = ToSetting(rec.TopTextPos);
    settings.BackgroundName = rec.BackImage;
    settings.BackgroundFileType = ToSetting(rec.BackFileType);
    settings.BackgroundColor = std::to_string(rec.BackColor);
    settings.BottomMessage = rec.BottomText;
    settings.BottomFont = rec.BottomFont;
    settings.BottomFontSize = ToSetting(rec.BottomFontSize);
    settings.BottomFontBold = rec.BottomBold;
    settings.BottomFontItalic = rec.BottomItalic;
    settings.BottomFontUnderline = rec.BottomUnderline;
    settings.BottomFontStrikeout = rec.BottomStrikeout;
    settings.BottomFontColor = std::to_string(rec.BottomFontColor);
    settings.BottomTextPos = ToSetting(rec.BottomTextPos);
    settings.TransDelay = rec.Delay;
    settings.TransFillColors = ToSetting(rec.FillStyle);
    settings.SoundOnOff = 0;
}

void ShuffleScreens(std::vector<TScreenRec>& screens)
{
    // The count is clamped to fit the int that Random takes. Each index in turn is then exchanged
    // with an index Random picks.
    const int count = int(std::min<size_t>(screens.size(), INT_MAX));
    if (count < 2)
        return;
    for (int i = 0; i < count; ++i) {
        const int j = platform::Random(count);
        if (j != i)
            std::swap(screens[i], screens[j]);
    }
}

DesignReadResult ReadDesign(std::FILE* file)
{
    DesignReadResult result;
    ScreenRecBytes record;
    for (;;) {
        // A read of zero bytes with no error is a clean end. Any short read or error is ReadError,
        // and the records already read stay in result.screens. For example, a file of 2.5 records
        // keeps 2 and fails.
        const size_t got = std::fread(record.data(), 1, record.size(), file);
        if (got == 0 && !std::ferror(file))
            return result;
        if (got != record.size()) {
            result.status = DesignReadStatus::ReadError;
            return result;
        }
        try {
            // A failed allocation is reported as a status instead of being thrown to the caller.
            result.screens.push_back(ReadScreenRec(record));
        } catch (const std::bad_alloc&) {
            result.status = DesignReadStatus::OutOfMemory;
            return result;
        }
    }
}

DesignReadResult ReadDesignFile(const std::string& path)
{
    // A path that cannot be converted opens no file and counts as a read error. FileHandle closes
    // the file on every return.
    const std::optional<std::string> hostPath = platform::ToHostPath(path);
    FileHandle file(hostPath ? std::fopen(hostPath->c_str(), "rb") : nullptr);
    if (!file)
        return {DesignReadStatus::ReadError, {}};
    return ReadDesign(file.get());
}

TScreenDesign::TScreenDesign()
    : Screens{NewScreenRec(DefaultScreenTemplate())}, NewScreenTemplate(DefaultScreenTemplate())
{
}

bool TScreenDesign::NewDesign()
{
    try {
        // The list is built aside first so that a failed allocation leaves Screens untouched. The
        // move into Screens then cannot throw.
        std::vector<TScreenRec> fresh{NewScreenRec(NewScreenTemplate)};
        Screens = std::move(fresh);
    } catch (const std::bad_alloc&) {
        ShowMessage("There has been an error allocating memory", "Error");
        return false;
    }
    CurrentScreen = 1;
    DesignPath.clear();
    Modified = false;
    Saved = false;
    return true;
}

bool TScreenDesign::AddScreen()
{
    try {
        // The new screen inherits the current screen's formatting through the template. It then
        // becomes current; for example, with 3 screens CurrentScreen becomes 4.
        NewScreenTemplate = NewScreenRec(Current());
        Screens.push_back(NewScreenRec(NewScreenTemplate));
    } catch (const std::bad_alloc&) {
        ShowMessage("There has been an error allocating memory", "Error");
        return false;
    }
    CurrentScreen = Screens.size();
    return true;
}

void TScreenDesign::DeleteScreen()
{
    if (Screens.size() > 1) {
        // For example, with 3 screens and current 3, the third is erased and CurrentScreen drops
        // to 2. With current 1, the next screen slides into place and stays current.
        Screens.erase(Screens.begin() + (CurrentScreen - 1));
        CurrentScreen = std::min(CurrentScreen, Screens.size());
        Modified = true;
    } else {
        // The only screen is made new and the design counts as fresh, but DesignPath is kept.
        Screens.front() = NewScreenRec(NewScreenTemplate);
        Modified = false;
        Saved = false;
    }
}

bool TScreenDesign::SwitchScreen(int direction)
{
    // The design is set modified before the checks, so a refused exchange still counts as a
    // change.
    Modified = true;
    const ptrdiff_t neighbour = ptrdiff_t(CurrentScreen) + direction;
    // For example, direction -1 at screen 1 gives neighbour 0 and is refused.
    if (neighbour < 1 || neighbour > ptrdiff_t(Screens.size()))
        return false;
    TScreenRec& other = Screens[size_t(neighbour) - 1];
    if (IsBlankScreen(Current()) || IsBlankScreen(other))
        return false;
    std::swap(Current(), other);
    return true;
}

bool TScreenDesign::MoveScreen(size_t position)
{
    // A position equal to the current one or out of range is refused without a message.
    if (position == CurrentScreen || position < 1 || position > Screens.size())
        return false;
    if (AnyBlankScreen()) {
        ShowMessage("One of your screens are blank. You will need to use or delete it.", "Blank Screen",
                    platform::MessageIcon::Exclamation);
        return false;
    }
    const auto from = Screens.begin() + (CurrentScreen - 1);
    const auto to = Screens.begin() + (position - 1);
    if (to > from)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    CurrentScreen = position;
    Modified = true;
    return true;
}

bool TScreenDesign::AnyBlankScreen() const
{
    return std::any_of(Screens.begin(), Screens.end(), IsBlankScreen);
}

bool TScreenDesign::LoadDesign(const std::string& path)
{
    // The design in view stays until the whole file is read, so a failure leaves it intact.
    DesignReadResult read = ReadDesignFile(path);
    if (read.status == DesignReadStatus::OutOfMemory) {
        ShowMessage("There has been an error allocating memory.", "Error");
        return false;
    }
    if (read.status != DesignReadStatus::Ok) {
        ShowMessage("There has been an error loading the file (" + path + ").", "Error");
        return false;
    }
    // An empty file loads as one new screen, which keeps the invariant that a design always has at
    // least one screen.
    if (read.screens.empty())
        read.screens.push_back(NewScreenRec(NewScreenTemplate));
    // The design is replaced only after a complete read.
    Screens = std::move(read.screens);
    CurrentScreen = 1;
    Saved = true;
    Modified = false;
    DesignPath = path;
    return true;
}

bool TScreenDesign::SaveDesign(std::string path)
{
    // Any dot counts, including one in a folder name, so a path such as "C:\My.Designs\show" gets
    // no extension.
    if (path.find('.') == std::string::npos)
        path += ".mrv";
    DesignPath = path;
    LastDesignPath = path;
    const std::optional<std::string> hostPath = platform::ToHostPath(path);
    // A path that cannot be converted is reported through the same write-error message.
    const std::error_code error = hostPath
                                      ? platform::ReplaceFileContents(*hostPath, DesignFileBytes(Screens))
                                      : std::make_error_code(std::errc::no_such_file_or_directory);
    if (error) {
        ShowMessage("There has been an error writing the file (" + path + ").\n\n" + error.message(), "Error",
                    platform::MessageIcon::Error);
        return false;
    }
    // The flags change only after the file has been written whole.
    Modified = false;
    Saved = true;
    return true;
}

} // namespace designer
