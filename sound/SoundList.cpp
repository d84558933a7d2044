/*
 * Builds a sorted list of a folder's sound files and, on each screen change, picks what a
 * TSoundPlayer plays next. Both step functions keep the list position in an index owned by the
 * caller, which PlayEntry advances and wraps. Unless the status reports no device, a step closes
 * the current sound before starting another.
 */
#include "sound/SoundList.h"

#include "platform/AnsiText.h"
#include "platform/DriveTable.h"
#include "settings/CodedValues.h"

namespace sound {

namespace PlayerStatus = settings::PlayerStatus;

namespace {

// Each mask is listed in turn, so the list is in mask order until BuildSoundFolderList sorts it.
constexpr const char* SoundMasks[] = {"*.wav", "*.mid", "*.rmi", "*.mp3", "*.mp2", "*.mp1", "*.atx"};

// Error lines are kept to the capacity of a stored text.
constexpr size_t ErrorLineCapacity = 255;

// Plays the entry at `soundIndex`, or names it on the error line when it is missing, and moves on.
void PlayEntry(TSoundPlayer& player, settings::TScrnSavSettings& settings, const SoundList& list,
               int32_t& soundIndex)
{
    // An index left out of range, for example by a list that has since become shorter, starts over
    // at the first entry; both callers return early on an empty list, so list[0] exists.
    if (soundIndex < 0 || static_cast<size_t>(soundIndex) >= list.size()) {
        soundIndex = 0;
    }
    const std::string& entry = list[soundIndex];
    if (platform::ExistingHostPath(entry)) {
        player.PlaySoundFile(entry);
    } else {
        settings.SoundErrorLine = SoundMissingPrefix + entry;
    }
    // Advances and wraps: with three entries, index 2 plays the third entry and the next step
    // starts at 0.
    ++soundIndex;
    if (static_cast<size_t>(soundIndex) >= list.size()) {
        soundIndex = 0;
    }
}

} // namespace

std::optional<SoundList> BuildSoundFolderList(const std::string& folder)
{
    SoundList list;
    for (const char* mask : SoundMasks) {
        imaging::ListFiles(list, folder, mask);
    }
    if (list.empty()) {
        return std::nullopt;
    }
    imaging::SortListIgnoringCase(list);
    return list;
}

void SettingsModeSoundStep(TSoundPlayer& player, settings::TScrnSavSettings& settings, SoundList& list,
                           int32_t& soundIndex)
{
    if (list.empty()) {
        return;
    }
    // This runs before the status checks, so while index 0 waits for its turn, every step shuffles
    // the list again.
    if (settings.SoundRandomOrder != 0 && soundIndex == 0) {
        imaging::ShuffleList(list);
    }
    const int status = player.PlayerStatus();
    if (status == PlayerStatus::NotReady) {
        return;
    }
    // With "SoundInterrupt" on, a playing sound is left to its end and the list waits.
    if (settings.SoundInterrupt != 0 && status == PlayerStatus::Playing) {
        return;
    }
    if (status != PlayerStatus::NoDevice) {
        player.CloseSound();
    }
    PlayEntry(player, settings, list, soundIndex);
}

void DesignModeSoundStep(TSoundPlayer& player, settings::TScrnSavSettings& settings, SoundList* list,
                         int32_t& soundIndex, bool screenSoundOn, const std::string& screenSoundFile)
{
    if (settings.SoundInterrupt != 0) {
        const int status = player.PlayerStatus();
        if (status == PlayerStatus::NotReady || status == PlayerStatus::Playing || !list || list->empty()) {
            return;
        }
        // Only the value 1 shuffles here, whereas the settings step shuffles on any nonzero value.
        if (settings.ScreenDesignRandom == 1 && soundIndex == 0) {
            imaging::ShuffleList(*list);
        }
        if (status != PlayerStatus::NoDevice) {
            player.CloseSound();
        }
        PlayEntry(player, settings, *list, soundIndex);
        return;
    }
    if (!screenSoundOn) {
        return;
    }
    const int status = player.PlayerStatus();
    if (status == PlayerStatus::NotReady) {
        return;
    }
    // Stops the sound and closes the window, rather than only closing the sound as the list steps
    // do.
    if (status != PlayerStatus::NoDevice) {
        player.StopSound();
        player.Close();
    }
    if (platform::ExistingHostPath(screenSoundFile)) {
        player.PlaySoundFile(screenSoundFile);
    } else {
        settings.SoundErrorLine =
            platform::CutToChars(SoundMissingPrefix + screenSoundFile, ErrorLineCapacity);
    }
}

} // namespace sound
