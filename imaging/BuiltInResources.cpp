#include "imaging/BuiltInResources.h"

#include "imaging/Gif.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/metafile/Metafile.h"

#include <algorithm>

namespace imaging {

namespace {

// Clip-art list entries are cut at this length.
constexpr size_t MaxListEntry = 101;

// Built-in background tiles are BACK1 to BACK39.
constexpr int BackgroundTiles = 39;

void ShowResourceError(const char* text)
{
    platform::ShowMessage({text, "", platform::MessageIcon::None});
}

} // namespace

// Resources are compiled into the program, so once found they are loaded and locked as well;
// only the finding and the size can fail.
std::optional<std::string_view> FindResourceData(const std::string& name, const std::string& type)
{
    const auto data = platform::FindResource(name, type);
    if (!data) {
        ShowResourceError("ERROR: Resource could not be found");
        return std::nullopt;
    }
    if (data->empty()) {
        ShowResourceError("ERROR: Resource has no size");
        return std::nullopt;
    }
    return data;
}

bool LoadResourceMetafile(const std::string& name, platform::TMetafile& metafile)
{
    const auto data = FindResourceData(name, "WMF");
    if (!data)
        return false;
    metafile.LoadFromBytes(*data);
    return true;
}

bool LoadResourceGif(const std::string& name, platform::TBitmap& bitmap)
{
    TGif gif;
    return gif.LoadFromResource(name, "GIF", bitmap);
}

bool LoadImageList(StringList& display, StringList& names)
{
    const auto data = FindResourceData("imagelist", "LST");
    if (!data)
        return false;
    // The list ends at its end or at a zero byte, whichever comes first.
    const std::string_view text = data->substr(0, data->find('\0'));
    size_t at = 0;
    while (at < text.size()) {
        const char marker = text[at++];
        if (marker != '@' && marker != '#')
            continue;
        const size_t end = std::min(text.find('\r', at), text.size());
        std::string entry(text.substr(at, std::min(end - at, MaxListEntry)));
        (marker == '@' ? display : names).push_back(std::move(entry));
        at = end;
    }
    return true;
}

bool ImageChoices(StringList& display, StringList& names)
{
    display = names = {"None", "Load your own..."};
    return LoadImageList(display, names);
}

void BackgroundChoices(StringList& display, StringList& names)
{
    display = names = {"None", "Load your own...", "Solid Color"};
    for (int tile = 1; tile <= BackgroundTiles; ++tile) {
        display.push_back("Background " + std::to_string(tile));
        names.push_back("back" + std::to_string(tile));
    }
}

std::string RandomBackgroundName()
{
    return "Back" + std::to_string(platform::Random(BackgroundTiles) + 1);
}

} // namespace imaging
