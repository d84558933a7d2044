#pragma once

#include <string>
#include <string_view>

namespace settings {

// The six values that hold names, messages and the password are stored scrambled, so that a
// reader of the INI file sees none of them. Byte i of the stored ANSI text becomes
// (byte + key[i mod 30]) mod 256; the key is a fixed table of the program.
//
// A few results cannot live in an INI value: a zero byte would end it, CR or LF would end the
// line, and a blank, tab or quote at either end would be stripped when it is read. Such a result
// (and the escape byte 0x01 itself, wherever it falls) is stored as 0x01 followed by the result
// with bit 6 flipped. Positions keep counting the text's bytes, so every other byte scrambles
// to the same value as without the escape, and every text comes back whole.
std::string Scramble(std::string_view bytes);
std::string Unscramble(std::string_view stored);

} // namespace settings
