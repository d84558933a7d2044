#pragma once

#include <string>

namespace ui {

// The help file's host path: "Mirovane.hlp" in the Windows directory.
std::string HelpFilePath();

// Writes the built-in help out to HelpFilePath() unless a file is there, then opens the help
// viewer at help context 1. Its failures are shown in message boxes, and the viewer is not
// opened after one.
void ShowHelpFile();

} // namespace ui
