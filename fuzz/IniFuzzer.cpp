#include "platform/AnsiText.h"
#include "settings/HintKeys.h"
#include "settings/ScrnSavSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

bool IsWholeText(const std::string& text)
{
    return platform::AnsiToUtf8(text) == text && platform::CutToChars(text, 256) == text;
}

} // namespace

// Bytes as "Mirovane.ini", read by the settings object and a hint window. Every text read is
// valid UTF-8 of at most 256 characters, and a read that did not stop holds all 16 custom colours.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/mirovane-fuzz-ini-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        setenv("MIROVANE_WINDIR", pattern, 1);
        return std::string(pattern);
    }();
    std::ofstream(folder + "/" + settings::IniFileName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    settings::TScrnSavSettings s;
    const bool complete = s.Read();
    settings::HintEnabled(settings::HintIntroMessage);
    for (const std::string* text :
         {&s.Password, &s.MainImageName, &s.BackgroundName, &s.BackgroundColor, &s.TopMessage, &s.TopFont,
          &s.TopFontColor, &s.BottomMessage, &s.BottomFont, &s.BottomFontColor, &s.SoundDirectory,
          &s.ScreenDesignerFilePath})
        if (!IsWholeText(*text))
            __builtin_trap();
    for (const std::string& color : s.CustomColors)
        if (!IsWholeText(color))
            __builtin_trap();
    if (s.CustomColors.size() > 16 || (complete && s.CustomColors.size() != 16))
        __builtin_trap();
    return 0;
}
