#pragma once

#include "imaging/FileRoutines.h"
#include "settings/ScrnSavSettings.h"
#include "sound/SoundPlayer.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sound {

// An ordered list of full Windows-form paths of sound files.
using SoundList = imaging::StringList;

// The error line of a sound file that is missing when its turn comes.
inline constexpr const char* SoundMissingPrefix = " ERROR!! Sound File Missing!  -  ";

// The sound folder list: the plain files of `folder` matching "*.wav", "*.mid", "*.rmi", "*.mp3",
// "*.mp2", "*.mp1" and "*.atx", sorted once alphabetically ignoring case; none when there are none.
std::optional<SoundList> BuildSoundFolderList(const std::string& folder);

// The sound step of a screen change in settings mode, with the sound folder list present:
// "SoundRandomOrder" reshuffles the list each time it starts over; with "SoundInterrupt" off
// every screen change starts the next sound, with it on only one after the last has ended.
void SettingsModeSoundStep(TSoundPlayer& player, settings::TScrnSavSettings& settings, SoundList& list,
                           int32_t& soundIndex);

// The sound step of a screen change while a screen design plays (only with "SoundSDOnOff" on):
// with "SoundInterrupt" on, the next entry of the design's sound list (`list`, null when absent;
// reshuffled by "Screen Design Random") once the last has ended, whatever screen shows; with it
// off, the sound of a screen whose sound is on (`screenSoundOn`, `screenSoundFile`) replaces
// what plays.
void DesignModeSoundStep(TSoundPlayer& player, settings::TScrnSavSettings& settings, SoundList* list,
                         int32_t& soundIndex, bool screenSoundOn, const std::string& screenSoundFile);

} // namespace sound
