#pragma once

namespace imaging {

// `ImageKind`: what an image slot holds. The codes are stored in the settings and in screen
// designs, so they never change.
namespace ImageKind {
inline constexpr int None = 0;
inline constexpr int SolidColor = 2; // background only; the colour is "Backgrnd Color"
inline constexpr int BuiltIn = 4;    // a resource name
inline constexpr int MetafileFile = 5;
inline constexpr int BitmapFile = 6; // BMP, GIF or JPEG
} // namespace ImageKind

} // namespace imaging
