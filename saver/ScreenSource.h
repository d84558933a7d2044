#pragma once

#include "designer/document/ScreenRec.h"
#include "imaging/FileRoutines.h"
#include "imaging/ImageLoading.h"
#include "saver/PicturesAhead.h"
#include "saver/compose/DrawingObjects.h"
#include "settings/ScrnSavSettings.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
class TCanvas;
}

namespace sound {
class TSoundPlayer;
}

namespace saver {

// The screens a saver shows, one after another, composed exactly as the running saver composes
// them: from the settings made to vary by text files, image folders and random tiles, or from
// the records of a screen design. Needs no window, so a snapshot composes with the same code, and
// runs on any one thread at a time: its sound steps reach the media player through
// platform::RunOnMainThread.
class TScreenSource {
public:
    // Takes its own copy of the settings, reads the design file, lists the folders and text
    // files and loads the first pictures of an unchanging screen. `sound` plays the sounds (null:
    // no sound, as in the preview); `lowColour` is a display of 8 bits or fewer; `terminated` cuts
    // a screen change short before a further load or composition.
    TScreenSource(const settings::TScrnSavSettings& settings, int screenWidth, int screenHeight,
                  bool lowColour, sound::TSoundPlayer* sound, const std::atomic<bool>& terminated);

    // The pictures of the next screen, with its sound step; ComposedBitmap() then shows it.
    void PrepareNextScreen();

    // Whether ComposedBitmap() has still to compose the current pictures.
    bool CompositionStale() const { return compositionStale_; }

    // Realises the palettes of the current pictures on a display of 8 bits or fewer.
    void RealizePalettes(platform::TCanvas& canvas) const;

    bool DesignMode() const { return settings_.ScreenDesignerOnOff != 0; }
    const settings::TScrnSavSettings& Settings() const { return settings_; }
    // The current screen, composed here when the pictures changed since it was last looked at.
    const platform::TBitmap& ComposedBitmap() const;
    const std::optional<imaging::StringList>& SoundList() const { return soundList_; }

private:
    void ReadDesignFile();
    void LoadMessageFile(std::string& message, std::optional<imaging::StringList>& lines, bool& fromFile);
    void LoadBackground();
    void LoadMainImage();

    // A picture slot whose source is a folder: its name, source and folder fields in the settings
    // and the engine, how to load one file into it and how to show a folder's placeholder.
    struct TFolderSlot {
        std::string& name;
        int32_t& source;
        bool& dirMode;
        std::optional<imaging::StringList>& files;
        std::function<void()> load;
        std::function<void(imaging::FolderProblem)> showPlaceholder;
    };
    void OpenFolder(const TFolderSlot& slot);
    void CheckFillStyle();
    void PrepareNextSettingsScreen();
    void PrepareNextDesignScreen();
    void Compose();
    void DecodeNextAhead();
    bool Terminated() const { return terminated_.load(); }

    QSize screen_;
    bool lowColour_;
    sound::TSoundPlayer* sound_;
    const std::atomic<bool>& terminated_;

    settings::TScrnSavSettings settings_;
    bool backDirMode_ = false;
    bool mainDirMode_ = false;
    bool topFromFile_ = false;
    bool bottomFromFile_ = false;
    // Composed only when looked at: a screen replaced before anything shows it costs nothing.
    mutable TDrawingObjects pictures_;
    mutable bool compositionStale_ = false;
    int32_t mainIndex_ = 0;
    int32_t backIndex_ = 0;
    int32_t topIndex_ = 0;
    int32_t bottomIndex_ = 0;
    int32_t soundIndex_ = 0;
    std::optional<imaging::StringList> bottomLines_;
    std::optional<imaging::StringList> topLines_;
    std::optional<imaging::StringList> backFiles_;
    std::optional<imaging::StringList> mainFiles_;
    std::optional<imaging::StringList> soundList_;
    std::vector<designer::TScreenRec> designScreens_;
    size_t designScreenIndex_ = 0;
    // Last, so that its decode has ended before anything else goes.
    TPicturesAhead ahead_{terminated_};
};

} // namespace saver
