#pragma once

#include <string>
#include <string_view>

namespace platform {

// Texts inside the program are UTF-8. Texts stored in INI and .mrv files are "ANSI" bytes; this
// port's ANSI code page is UTF-8, so nothing a user types is lost. Bytes that are not valid UTF-8
// come from files written elsewhere in Windows-1252 and are read as such.

// The UTF-8 text of stored bytes.
std::string AnsiToUtf8(std::string_view bytes);

// The bytes to store for a UTF-8 text.
inline std::string Utf8ToAnsi(std::string_view text) { return std::string(text); }

// `text` cut to at most `maxChars` characters, never inside a character.
std::string CutToChars(std::string_view text, size_t maxChars);

} // namespace platform
