/*
 * Reads and writes every preference of TScrnSavSettings through one table, in which each entry
 * ties an INI key to a kind, a default text and a member pointer. Read loads the file once, fills
 * a new object in table order and then replaces *this. Write sets every key in one loaded document
 * and saves it once. Texts pass between UTF-8 in memory and ANSI in the file, scrambled kinds go
 * through Scramble and Unscramble, and the password is hashed and checked with libsodium's
 * password-hash strings.
 */
#include "settings/ScrnSavSettings.h"

#include "platform/AnsiText.h"
#include "platform/Profile.h"
#include "platform/ProfileDocument.h"
#include "settings/Decimal.h"
#include "settings/Scramble.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <sodium.h>
#include <stdexcept>
#include <variant>

namespace settings {

namespace {

using S = TScrnSavSettings;

// A value read back holds at most this many characters.
constexpr size_t MaxTextChars = 256;
// Room for MaxTextChars characters of up to 4 bytes each, every byte escaped, and the zero.
constexpr uint32_t ValueBufferBytes = MaxTextChars * 4 * 2 + 1;
constexpr int CustomColorCount = 16;

// Colours are kept as text, so they are read and written as texts.
enum class Kind { Text, Scrambled, Integer, Unsigned, Flag, CustomColor };

using Field = std::variant<std::monostate, std::string S::*, int32_t S::*, uint32_t S::*, uint8_t S::*>;

// field holds a member pointer of the type its kind reads and writes, or monostate for a custom
// colour, which goes to CustomColors by position; a kind and field that disagree make std::get
// throw std::bad_variant_access.
struct Entry {
    std::string key;
    Kind kind;
    std::string defaultValue;
    Field field;
};

// Every key in the order in which it is read and written, so a fresh file lists them so.
const std::vector<Entry>& Table()
{
    // Built once, on the first call, by a function-local static; the order matters because Read
    // stops at the first bad number and leaves every later key at its new-object value.
    static const std::vector<Entry> table = [] {
        std::vector<Entry> t = {
            {"wx2zzed3", Kind::Scrambled, NoPassword, &S::Password},
            {"wp05tge3ve", Kind::Scrambled, "dogrun", &S::MainImageName},
            {"Image List No", Kind::Integer, "19", &S::ImageListNo},
            {"File Type", Kind::Integer, "4", &S::FileType},
            {"Top Text Pos", Kind::Integer, "1", &S::TopTextPos},
            {"xz7jk801", Kind::Scrambled, "back2", &S::BackgroundName},
            {"Backgrnd Image List No", Kind::Integer, "4", &S::BackgroundImageListNo},
            {"Backgrnd File Type", Kind::Integer, "4", &S::BackgroundFileType},
            {"Bottom Text Pos", Kind::Integer, "1", &S::BottomTextPos},
            {"Backgrnd Color", Kind::Text, "16777215", &S::BackgroundColor},
            {"Randomise Backgrounds", Kind::Flag, "1", &S::RandomiseBackgrounds},
            {"u7isd320", Kind::Scrambled, "Making a Screen Saver", &S::TopMessage},
            {"Top Font", Kind::Text, "Arial", &S::TopFont},
            {"Top Font Size", Kind::Integer, "42", &S::TopFontSize},
            {"Top Font Style Bold", Kind::Flag, "1", &S::TopFontBold},
            {"Top Font Style Italic", Kind::Flag, "0", &S::TopFontItalic},
            {"Top Font Style Underline", Kind::Flag, "0", &S::TopFontUnderline},
            {"Top Font Style Strikeout", Kind::Flag, "0", &S::TopFontStrikeout},
            {"Top Font Color", Kind::Text, "65535", &S::TopFontColor},
            {"p0ft42av", Kind::Scrambled, "Is Fun & Easy To Do!", &S::BottomMessage},
            {"Bottom Font", Kind::Text, "Arial", &S::BottomFont},
            {"Bottom Font Size", Kind::Integer, "42", &S::BottomFontSize},
            {"Bottom Font Style Bold", Kind::Flag, "1", &S::BottomFontBold},
            {"Bottom Font Style Italic", Kind::Flag, "0", &S::BottomFontItalic},
            {"Bottom Font Style Underline", Kind::Flag, "0", &S::BottomFontUnderline},
            {"Bottom Font Style Strikeout", Kind::Flag, "0", &S::BottomFontStrikeout},
            {"Bottom Font Color", Kind::Text, "65280", &S::BottomFontColor},
        };
        // The sixteen colour keys sit between the bottom-text keys and the rest; n = 15 gives
        // "CustomColor15" with default "ColorP=FFFFFF".
        for (int n = 0; n < CustomColorCount; ++n)
            t.push_back({"CustomColor" + std::to_string(n), Kind::CustomColor,
                         std::string("Color") + static_cast<char>('A' + n) + "=FFFFFF", std::monostate{}});
        const std::vector<Entry> rest = {
            {"TransOnOff", Kind::Flag, "1", &S::TransOnOff},
            {"TransSpeed", Kind::Integer, "0", &S::TransSpeed},
            {"TransFillColors", Kind::Integer, "2", &S::TransFillColors},
            {"TransDelay", Kind::Unsigned, "7", &S::TransDelay},
            {"MainSingleFileOrDirectory", Kind::Integer, "0", &S::MainSingleFileOrDirectory},
            {"MainDirRandomOrSort", Kind::Integer, "0", &S::MainDirRandomOrSort},
            {"BKSingleFileOrDirectory", Kind::Integer, "0", &S::BKSingleFileOrDirectory},
            {"BKDirRandomOrSort", Kind::Integer, "0", &S::BKDirRandomOrSort},
            {"Size Bitmap", Kind::Flag, "0", &S::SizeBitmap},
            {"wrtuqswt", Kind::Scrambled, "", &S::SoundDirectory},
            {"SoundOnOff", Kind::Flag, "0", &S::SoundOnOff},
            {"SoundRandomOrder", Kind::Flag, "1", &S::SoundRandomOrder},
            {"SoundInterrupt", Kind::Flag, "1", &S::SoundInterrupt},
            {"Top Text Random", Kind::Flag, "0", &S::TopTextRandom},
            {"Bottom Text Random", Kind::Flag, "0", &S::BottomTextRandom},
            {"Screen Designer On Off", Kind::Flag, "0", &S::ScreenDesignerOnOff},
            {"Screen Designer File Path", Kind::Text, "C:\\My Documents\\", &S::ScreenDesignerFilePath},
            {"Screen Design Random", Kind::Integer, "0", &S::ScreenDesignRandom},
            {"SoundSDOnOff", Kind::Flag, "1", &S::SoundSDOnOff},
            {"Honour Photo Orientation", Kind::Flag, "1", &S::HonourPhotoOrientation},
        };
        t.insert(t.end(), rest.begin(), rest.end());
        return t;
    }();
    return table;
}

// A value cut by the buffer keeps more characters than a value may hold, so losing a partial
// last one costs nothing.
std::string StoredText(const std::string& bytes, bool cut)
{
    // Only a value that filled the buffer can end mid-character, so only then is the partial last
    // character dropped; the cut to MaxTextChars applies to every value.
    return platform::CutToChars(
        platform::AnsiToUtf8(cut ? platform::WithoutPartialLastCharacter(bytes) : bytes), MaxTextChars);
}

void InitSodium()
{
    // sodium_init runs once per process and gives 0 or 1 on success; a failure is kept, so every
    // later call throws.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("The password library could not start.");
}

// Sets every key in table order; stops at the first that cannot be set.
bool SetEveryKey(const TScrnSavSettings& s, platform::ProfileDocument& document)
{
    // customColor counts the CustomColor entries met so far and takes their texts from
    // CustomColors in that order.
    int customColor = 0;
    for (const Entry& entry : Table()) {
        std::string value;
        switch (entry.kind) {
        case Kind::Text:
            value = platform::Utf8ToAnsi(s.*std::get<std::string S::*>(entry.field));
            break;
        case Kind::Scrambled:
            value = Scramble(platform::Utf8ToAnsi(s.*std::get<std::string S::*>(entry.field)));
            break;
        case Kind::CustomColor:
            // With fewer than 16 custom colours the walk stops here; keys set before this stay in
            // the document, which Write still saves.
            if (customColor >= static_cast<int>(s.CustomColors.size()))
                return false;
            value = platform::Utf8ToAnsi(s.CustomColors[customColor++]);
            break;
        case Kind::Integer:
            value = std::to_string(s.*std::get<int32_t S::*>(entry.field));
            break;
        case Kind::Unsigned:
            value = std::to_string(s.*std::get<uint32_t S::*>(entry.field));
            break;
        case Kind::Flag:
            value = std::to_string(s.*std::get<uint8_t S::*>(entry.field));
            break;
        }
        if (!document.Set(IniSection, entry.key, value))
            return false;
    }
    return true;
}

} // namespace

bool TScrnSavSettings::Read()
{
    // Starting from a new object means that a key after a failed one gets 0 or an empty text, not
    // the table's default or the old value; the error lines are never stored, so they are carried
    // over.
    TScrnSavSettings read;
    read.ImageErrorLine = std::move(ImageErrorLine);
    read.BackgroundErrorLine = std::move(BackgroundErrorLine);
    read.SoundErrorLine = std::move(SoundErrorLine);
    bool complete = true;
    std::vector<char> buffer(ValueBufferBytes);
    // One reading of the file serves every key.
    const std::optional<platform::ProfileDocument> document = platform::ProfileDocument::Load(IniFileName);
    for (const Entry& entry : Table()) {
        // A scrambled default is scrambled first, because every scrambled value read goes through
        // Unscramble: the default "dogrun" comes back as "dogrun".
        const std::string defaultValue = entry.kind == Kind::Scrambled
                                             ? Scramble(platform::Utf8ToAnsi(entry.defaultValue))
                                             : entry.defaultValue;
        const uint32_t length = platform::GetProfileString(document, IniSection, entry.key, defaultValue,
                                                           buffer.data(), ValueBufferBytes);
        // The value ends at the first zero byte.
        const std::string value(buffer.data(), strnlen(buffer.data(), length));
        // A length one below ValueBufferBytes, 2048 of 2049 bytes, is taken as a value the buffer
        // cut.
        const bool cut = length == ValueBufferBytes - 1;
        if (entry.kind == Kind::Text) {
            read.*std::get<std::string S::*>(entry.field) = StoredText(value, cut);
        } else if (entry.kind == Kind::Scrambled) {
            read.*std::get<std::string S::*>(entry.field) = StoredText(Unscramble(value), cut);
        } else if (entry.kind == Kind::CustomColor) {
            // Colours are appended in table order, so a stop at an earlier number leaves
            // CustomColors short, and a later Write then fails at the first colour.
            read.CustomColors.push_back(StoredText(value, cut));
        } else if (entry.kind == Kind::Unsigned) {
            // The unsigned range is 0 to 4294967295, so "-1" stops the read here.
            const auto number = ParseDecimal(value, 0, std::numeric_limits<uint32_t>::max());
            if (!number) {
                complete = false;
                // Leaving the loop skips every later key, but *this is still replaced by the
                // partly read object.
                break;
            }
            read.*std::get<uint32_t S::*>(entry.field) = static_cast<uint32_t>(*number);
        } else {
            const auto number =
                ParseDecimal(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
            if (!number) {
                complete = false;
                break;
            }
            // Flags share the signed range and keep only the low byte: "256" reads as 0, off, and
            // "257" as 1.
            if (entry.kind == Kind::Flag)
                read.*std::get<uint8_t S::*>(entry.field) = static_cast<uint8_t>(*number & 0xFF);
            else
                read.*std::get<int32_t S::*>(entry.field) = static_cast<int32_t>(*number);
        }
    }
    *this = std::move(read);
    return complete;
}

bool TScrnSavSettings::Write() const
{
    // Every key goes into one replacement of the file, so a crash never leaves a mix of old
    // and new settings.
    std::optional<platform::ProfileDocument> document = platform::ProfileDocument::Load(IniFileName);
    // With no document loaded, nothing is written.
    if (!document)
        return false;
    const bool complete = SetEveryKey(*this, *document);
    // Save runs even when SetEveryKey stopped, so the keys set before the failure are written;
    // either failure makes the result false.
    return document->Save() && complete;
}

void TScrnSavSettings::SetPassword(const std::string& plain)
{
    Password = HashPassword(plain);
}

std::string TScrnSavSettings::HashPassword(const std::string& plain)
{
    // An empty text and "NONE" both clear the password, so "NONE" itself can never be a password.
    if (plain.empty() || plain == NoPassword)
        return NoPassword;
    InitSodium();
    char hash[crypto_pwhash_STRBYTES];
    // Each call draws a fresh salt, so hashing the same text twice gives different strings, which
    // only PasswordMatches can compare; a nonzero result becomes the thrown error.
    if (crypto_pwhash_str(hash, plain.data(), plain.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Memory Allocation Failed!");
    // The hash string is zero-terminated within the buffer and is copied up to that zero.
    return hash;
}

bool TScrnSavSettings::HasPassword() const
{
    // A new object's empty Password also counts as no password.
    return !Password.empty() && Password != NoPassword;
}

bool TScrnSavSettings::VerifyPassword(const std::string& plain) const
{
    return PasswordMatches(Password, plain);
}

bool TScrnSavSettings::PasswordMatches(const std::string& stored, const std::string& plain)
{
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    // A stored form that leaves no room for the zero in the buffer is a mismatch rather than being
    // cut; the value-initialised buffer supplies the terminator after the copy.
    if (stored.empty() || stored == NoPassword || stored.size() >= hash.size())
        return false;
    InitSodium();
    std::copy(stored.begin(), stored.end(), hash.begin());
    // Verification takes the salt and limits from the stored string; 0 means the text matches.
    return crypto_pwhash_str_verify(hash.data(), plain.data(), plain.size()) == 0;
}

} // namespace settings
