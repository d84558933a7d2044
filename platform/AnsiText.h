#pragma once

#include <string>
#include <string_view>

namespace platform {

// Texts inside the program are UTF-8. Texts stored in INI and .mrv files are "ANSI" bytes, and
// this port's ANSI code page is UTF-8: a text is stored as its UTF-8 bytes and read back
// unchanged, so nothing a user types is lost. Stored bytes that are not valid UTF-8 as a whole
// come from a file written with the Windows-1252 code page; each of their bytes is read as one
// Windows-1252 character (the five bytes that code page leaves undefined as the control
// character of the same number). Characters are Unicode code points.

// The UTF-8 text of stored bytes.
std::string AnsiToUtf8(std::string_view bytes);

// The bytes to store for a UTF-8 text.
inline std::string Utf8ToAnsi(std::string_view text)
{
    return std::string(text);
}

// Bytes cut short may end inside a UTF-8 character, which would make the whole text read as
// Windows-1252; the incomplete character goes, a complete one stays.
std::string WithoutPartialLastCharacter(std::string bytes);

// `text` cut to at most `maxChars` characters, never inside a character.
std::string CutToChars(std::string_view text, size_t maxChars);

} // namespace platform
