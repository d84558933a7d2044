#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace settings {

// Every preference lives in section "Mirovane" of "Mirovane.ini" in the Windows directory.
inline constexpr const char* IniFileName = "Mirovane.ini";
inline constexpr const char* IniSection = "Mirovane";

// The password value that means "no password".
inline constexpr const char* NoPassword = "NONE";

// `TScrnSavSettings`: one in-memory copy of every preference. Construction is Create (numbers 0,
// texts empty, no custom colours), destruction is Destroy. Texts are UTF-8. Flags hold the low
// 8 bits of the number read: 0 off, anything else on. Colours are 0x00BBGGRR values kept as the
// decimal text read; they become numbers only where they are used.
class TScrnSavSettings {
public:
    // Reads every key in table order. Stops at the first value that cannot be converted: that
    // key and every later one keep the values of a new object. Returns false when it stopped.
    // A text is read back with at most 256 characters; a longer one is cut.
    bool Read();

    // Writes every key in table order, texts whole whatever their length, in one atomic
    // replacement of the file. Stops at the first failure (a custom colour list of fewer than 16
    // entries, a file that cannot be written); the keys before it are still written. Returns
    // false when it stopped.
    bool Write() const;

    // The preferences password is kept as a salted slow hash in `Password`, never in the clear;
    // `NoPassword` means none. SetPassword hashes (an empty text or "NONE" clears the password)
    // and throws when no memory is left for the hash. VerifyPassword is false without a password.
    void SetPassword(const std::string& plain);
    // The stored form of `plain`: a fresh salted hash, or `NoPassword` for an empty text or "NONE".
    static std::string HashPassword(const std::string& plain);
    bool HasPassword() const;
    bool VerifyPassword(const std::string& plain) const;
    // Whether `plain` is the password whose stored form is `stored` (a hash or `NoPassword`).
    static bool PasswordMatches(const std::string& stored, const std::string& plain);

    bool operator==(const TScrnSavSettings&) const = default;

    std::string Password;              // "wx2zzed3" (scrambled): hash of the password, or "NONE"
    std::string MainImageName;         // "wp05tge3ve" (scrambled): resource name, file or folder
    int32_t ImageListNo = 0;           // "Image List No"
    int32_t FileType = 0;              // "File Type": `ImageKind` of the main image
    int32_t TopTextPos = 0;            // "Top Text Pos": 0 left, 1 centre, 2 right
    std::string BackgroundName;        // "xz7jk801" (scrambled): resource name, file or folder
    int32_t BackgroundImageListNo = 0; // "Backgrnd Image List No"
    int32_t BackgroundFileType = 0;    // "Backgrnd File Type": `ImageKind` of the background
    int32_t BottomTextPos = 0;         // "Bottom Text Pos"
    std::string BackgroundColor;       // "Backgrnd Color" (colour)
    uint8_t RandomiseBackgrounds = 0;  // "Randomise Backgrounds" (flag)

    std::string TopMessage;          // "u7isd320" (scrambled): message, or the full path of a text file
    std::string TopFont;             // "Top Font"
    int32_t TopFontSize = 0;         // "Top Font Size" (points)
    uint8_t TopFontBold = 0;         // "Top Font Style Bold" (flag)
    uint8_t TopFontItalic = 0;       // "Top Font Style Italic" (flag)
    uint8_t TopFontUnderline = 0;    // "Top Font Style Underline" (flag)
    uint8_t TopFontStrikeout = 0;    // "Top Font Style Strikeout" (flag)
    std::string TopFontColor;        // "Top Font Color" (colour)
    std::string BottomMessage;       // "p0ft42av" (scrambled): message, or the full path of a text file
    std::string BottomFont;          // "Bottom Font"
    int32_t BottomFontSize = 0;      // "Bottom Font Size" (points)
    uint8_t BottomFontBold = 0;      // "Bottom Font Style Bold" (flag)
    uint8_t BottomFontItalic = 0;    // "Bottom Font Style Italic" (flag)
    uint8_t BottomFontUnderline = 0; // "Bottom Font Style Underline" (flag)
    uint8_t BottomFontStrikeout = 0; // "Bottom Font Style Strikeout" (flag)
    std::string BottomFontColor;     // "Bottom Font Color" (colour)

    // "CustomColor0" to "CustomColor15": the colour dialogs' custom colours, "ColorA=FFFFFF" form.
    std::vector<std::string> CustomColors;

    uint8_t TransOnOff = 0;      // "TransOnOff" (flag)
    int32_t TransSpeed = 0;      // "TransSpeed": 0 to 5
    int32_t TransFillColors = 0; // "TransFillColors": 0 black, 1 random colour, 2 none
    uint32_t TransDelay = 0;     // "TransDelay": seconds a finished screen stays

    int32_t MainSingleFileOrDirectory =
        0;                               // "MainSingleFileOrDirectory": 0 built-in or none, 1 file, 3 folder
    int32_t MainDirRandomOrSort = 0;     // "MainDirRandomOrSort": 0 alphabetical, 1 random
    int32_t BKSingleFileOrDirectory = 0; // "BKSingleFileOrDirectory"
    int32_t BKDirRandomOrSort = 0;       // "BKDirRandomOrSort"
    uint8_t SizeBitmap = 0;              // "Size Bitmap" (flag)

    std::string SoundDirectory;   // "wrtuqswt" (scrambled)
    uint8_t SoundOnOff = 0;       // "SoundOnOff" (flag)
    uint8_t SoundRandomOrder = 0; // "SoundRandomOrder" (flag)
    uint8_t SoundInterrupt = 0;   // "SoundInterrupt" (flag): on, a playing sound is not cut off

    uint8_t TopTextRandom = 0;    // "Top Text Random" (flag)
    uint8_t BottomTextRandom = 0; // "Bottom Text Random" (flag)

    uint8_t ScreenDesignerOnOff = 0;    // "Screen Designer On Off" (flag)
    std::string ScreenDesignerFilePath; // "Screen Designer File Path"
    int32_t ScreenDesignRandom = 0;     // "Screen Design Random"
    uint8_t SoundSDOnOff = 0;           // "SoundSDOnOff" (flag)

    uint8_t HonourPhotoOrientation = 0; // "Honour Photo Orientation" (flag): JPEGs turned upright

    // Never stored: error lines drawn at the top left of the screen.
    std::string ImageErrorLine;
    std::string BackgroundErrorLine;
    std::string SoundErrorLine;
};

} // namespace settings
