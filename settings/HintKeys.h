#pragma once

#include <stdexcept>
#include <string>

namespace settings {

// The "show again" switches of the hint windows, in section "Mirovane" of "Mirovane.ini".
inline constexpr const char* HintIntroMessage = "Show Intro Message";
inline constexpr const char* HintTextLoad = "Show Textload";
inline constexpr const char* Hint256ColorCheck = "256 Color Check";
inline constexpr const char* HintScreenDesignerMessage = "Show Screen Designer Message";
inline constexpr const char* HintDownloadSound = "Show Download Sound";
inline constexpr const char* HintScreenDesignerRun = "Show Screen Designer Run";

// A switch whose value is not an integer; the message is the conversion error's text.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether the hint is still to be shown: the switch (default "1") has low 8 bits that are not 0.
// Throws EConvertError when the value is not an integer.
bool HintSwitch(const std::string& key);

// HintSwitch with a value that is not an integer counting as "1".
bool HintEnabled(const std::string& key);

// "Don't Show Again": writes "0" to the switch. False when the file cannot be written.
bool DisableHint(const std::string& key);

} // namespace settings
