#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {
class TCanvas;
}

namespace saver {

// Breaks a message into lines no wider than `maxWidth` in the canvas's current font. Words are
// never split; "|" and carriage return break the line; a last line of one character is dropped.
// Clears `lines` first and returns the number of lines.
int WrapMessage(int maxWidth, const platform::TCanvas& canvas, std::vector<std::string>& lines,
                const std::string& text);

// The same with any width measure, for callers without a canvas.
int WrapMessage(int maxWidth, const std::function<int(const std::string&)>& textWidth,
                std::vector<std::string>& lines, const std::string& text);

} // namespace saver
