#pragma once

#include "settings/ScrnSavSettings.h"

#include <cstdint>
#include <string>
#include <vector>

// The values a caller hands to a modal dialog and takes back after it closes. Dialogs never
// touch the settings record themselves: the Quick Setup window fills an exchange from its record,
// shows the dialog, and copies back.
namespace ui {

// The transitions dialog ("Screen Saver Preferences").
struct TransitionsExchange {
    bool TransitionsOn = false;
    bool SizeBitmaps = false;
    uint32_t Delay = 0; // seconds
    bool TopTextRandom = false;
    bool BottomTextRandom = false;
    bool RandomBackgrounds = false;
    bool SoundUninterrupted = false;
    int32_t FillStyle = 0; // 0 black, 1 random colour, 2 paint the next screen over the last
    bool SoundOn = false;
    bool SoundRandomOrder = false;
    int32_t Speed = 0; // 0 speediest to 5 slowest
    // Shown by the dialog, never changed by it.
    std::string SoundDirectory;
    std::string TopText;
    std::string BottomText;
    bool DesignerOn = false;
};

// `topText` and `bottomText` are the message edits as they stand, not the stored messages.
TransitionsExchange FillTransitionsExchange(const settings::TScrnSavSettings& settings,
                                            const std::string& topText, const std::string& bottomText);
// Copies back every value but the texts and the designer switch, whichever button closed the
// dialog: Cancel writes nothing into the exchange, so the values handed in come back.
void CopyBackTransitionsExchange(const TransitionsExchange& exchange, settings::TScrnSavSettings& settings);

// The image or directory selector.
struct ImageSelectorExchange {
    std::string Path;             // this slot's file, folder or built-in name
    std::string OtherPath;        // the other slot's, so that both never use one folder
    int32_t Kind = 0;             // ImageKind: 0 none, 4 built-in, 5 metafile, 6 bitmap
    int32_t SourceMode = 0;       // 0 built-in or none, 1 single file, 3 directory
    int32_t Order = 0;            // 0 alphabetical, 1 random
    bool MainImageTarget = false; // a folder shows as the main image's folder picture
    bool TilingPreview = false;   // small bitmaps preview tiled, as a background
    bool SingleOnly = false;      // a folder cannot be chosen
    bool Cancelled = false;
};

enum class ImageSlot { Main, Background };

// For the Quick Setup window's "Load your own..." entries.
ImageSelectorExchange FillImageSelectorExchange(const settings::TScrnSavSettings& settings, ImageSlot slot);
// Copies back path, kind, source mode and order; after Cancel they hold the values handed in.
void CopyBackImageSelectorExchange(const ImageSelectorExchange& exchange, ImageSlot slot,
                                   settings::TScrnSavSettings& settings);

// The sound directory selector.
struct SoundSelectorExchange {
    std::string SoundDirectory;
    bool SoundOn = false;  // in: open at the directory; out: OK found sound files there
    std::string SoundFile; // OK: the selected file, or empty when none is selected
    bool Cancelled = false;
};

// The stored directory with the switch on.
SoundSelectorExchange FillSoundSelectorExchange(const settings::TScrnSavSettings& settings);
// Copies back the directory and the switch, which stays on: after either button the sounds of
// the directory are switched on.
void CopyBackSoundSelectorExchange(const SoundSelectorExchange& exchange,
                                   settings::TScrnSavSettings& settings);

// The password dialog. It carries the password only in its stored form (a salted hash, or
// `settings::NoPassword`), never the text typed, so it checks and sets through the settings'
// hash functions.
struct PasswordExchange {
    bool SetupMode = false; // on: ask for a new password twice; off: ask for the stored one
    // Set-up: empty until OK accepts a new password. Verify: the stored password, left as it is
    // by the right password and emptied by Cancel.
    std::string StoredPassword;
};

PasswordExchange FillPasswordSetup();
PasswordExchange FillPasswordVerify(const settings::TScrnSavSettings& settings);
// Set-up OK with two equal texts: the exchange takes the stored form of `typed`.
void AcceptNewPassword(PasswordExchange& exchange, const std::string& typed);
// Verify OK: whether `typed` is the stored password.
bool IsStoredPassword(const PasswordExchange& exchange, const std::string& typed);
// After set-up: stores the new password, or `settings::NoPassword` when none came back. Returns
// whether one came back, which is whether the password box stays ticked.
bool CopyBackPasswordSetup(const PasswordExchange& exchange, settings::TScrnSavSettings& settings);

// The Screen Designer.
struct DesignerExchange {
    bool DesignerActive = false; // the saver plays the design file
    std::string LastDesignPath;
    int32_t DesignRandom = 0; // 1: the screens in random order
    bool DesignSounds = false;
    std::vector<std::string> CustomColors;
};

// Hands over the designer values and switches the designer on in the record while the designer
// is open, so that the Quick Setup boxes show the designer's placeholders if repainted.
DesignerExchange FillDesignerExchange(settings::TScrnSavSettings& settings);
// Copies every value back. Designer mode holds only for an existing design file; see
// ConfirmDesignerMode. Returns whether it holds.
bool CopyBackDesignerExchange(const DesignerExchange& exchange, settings::TScrnSavSettings& settings);
// A designer switch that is on without an existing design file goes off and the path is emptied.
// Returns whether designer mode holds.
bool ConfirmDesignerMode(settings::TScrnSavSettings& settings);

} // namespace ui
