#pragma once

namespace saver {

// Process-wide values of the running saver, used on the main thread only.

// The screen size in pixels, taken when an engine is created. Bitmaps, cell rectangles and the
// transition grid use it, also in the preview.
extern int ScreenWidth;
extern int ScreenHeight;

// Set by the full-screen window when it opens the password check; read and cleared by the
// engine's next repaint.
extern bool PasswordDialogShown;

// Takes ScreenWidth and ScreenHeight from the primary screen; 1024 x 768 without one.
void TakeScreenSize();

} // namespace saver
