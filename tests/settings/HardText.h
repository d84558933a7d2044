#pragma once

#include "settings/Scramble.h"

#include <array>
#include <cstdint>
#include <string>

namespace test {

// The scramble key, recovered from the scramble itself: 'A' plus any key value never needs an
// escape.
inline std::array<uint8_t, 30> ScrambleKey()
{
    const std::string stored = settings::Scramble(std::string(30, 'A'));
    std::array<uint8_t, 30> key{};
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<uint8_t>(static_cast<uint8_t>(stored.at(i)) - 'A');
    return key;
}

// A UTF-8 text of `chars` characters that puts, wherever UTF-8 allows, the bytes that scramble to
// a zero byte, the escape byte, LF or CR; other characters are ASCII, 2-, 3- and 4-byte ones.
inline std::string HardText(size_t chars, size_t variant = 0)
{
    static const uint8_t targets[] = {0x00, 0x01, 0x0A, 0x0D};
    static const char* const fillers[] = {"\u00e9", "\u20ac", "\U0001F600", "x"};
    const auto key = ScrambleKey();
    const auto need = [&](size_t position, size_t target) {
        return static_cast<uint8_t>(targets[target % 4] - key[position % 30]);
    };
    std::string text;
    size_t target = variant, filler = variant;
    for (size_t n = 0; n < chars; ++n) {
        const uint8_t here = need(text.size(), target);
        const uint8_t next = need(text.size() + 1, target);
        if (here >= 0xC2 && here <= 0xDF) {
            text += {static_cast<char>(here), '\x80'};
        } else if (here >= 0xE1 && here <= 0xEC) {
            text += {static_cast<char>(here), '\x80', '\x80'};
        } else if (here >= 0xF1 && here <= 0xF3) {
            text += {static_cast<char>(here), '\x80', '\x80', '\x80'};
        } else if (next >= 0x80 && next <= 0xBF) {
            text += {'\xC2', static_cast<char>(next)};
        } else {
            text += fillers[filler++ % 4];
            continue;
        }
        ++target;
    }
    return text;
}

} // namespace test
