#pragma once

#include "platform/MediaPlayer.h"

namespace settings {

// The numbers that settings, screen designs and the program's windows use for their choices.
// They are stored in Mirovane.ini and .mrv files, so they never change.

// What a picture slot holds: "File Type", "Backgrnd File Type" and every screen record.
namespace ImageKind {
inline constexpr int None = 0;
inline constexpr int SolidColor = 2; // background only; the colour is "Backgrnd Color"
inline constexpr int BuiltIn = 4;    // a resource name
inline constexpr int MetafileFile = 5;
inline constexpr int BitmapFile = 6; // BMP, GIF or JPEG
} // namespace ImageKind

// Where a picture slot's pictures come from: "MainSingleFileOrDirectory", "BKSingleFileOrDirectory".
namespace SourceMode {
inline constexpr int BuiltInOrNone = 0;
inline constexpr int SingleFile = 1;
inline constexpr int Directory = 3;
} // namespace SourceMode

// The order of a folder's pictures: "MainDirRandomOrSort", "BKDirRandomOrSort".
namespace DirectoryOrder {
inline constexpr int Alphabetical = 0;
inline constexpr int Random = 1;
} // namespace DirectoryOrder

// How a finished screen is wiped: "TransFillColors".
namespace FillStyle {
inline constexpr int Black = 0;
inline constexpr int RandomColour = 1;
inline constexpr int None = 2; // the next screen is revealed over the last
} // namespace FillStyle

// The alignment of a message: "Top Text Pos", "Bottom Text Pos".
namespace TextPosition {
inline constexpr int Left = 0;
inline constexpr int Centre = 1;
inline constexpr int Right = 2;
} // namespace TextPosition

// What the command line asks the program to do.
namespace RunMode {
inline constexpr int Nothing = 0;
inline constexpr int Configuration = 1;      // no switch: configuration without an owner
inline constexpr int OwnedConfiguration = 2; // /C: owned by the window active at start
inline constexpr int Saver = 3;              // /S
inline constexpr int Preview = 4;            // /P and /L
inline constexpr int PasswordChange = 5;     // /A
} // namespace RunMode

// The status of the media-player window: no sound device, or the mode of its player.
namespace PlayerStatus {
inline constexpr int NoDevice = -1;
constexpr int Of(platform::MediaMode mode)
{
    return static_cast<int>(mode);
}
inline constexpr int NotReady = Of(platform::MediaMode::NotReady);
inline constexpr int Stopped = Of(platform::MediaMode::Stopped);
inline constexpr int Playing = Of(platform::MediaMode::Playing);
inline constexpr int Paused = Of(platform::MediaMode::Paused);
} // namespace PlayerStatus

} // namespace settings
