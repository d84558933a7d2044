/*
 * Turns INI values into unreadable bytes and back: Scramble adds a key byte chosen by the plain
 * byte's position and escapes what an INI value cannot hold, and Unscramble undoes the escape
 * before subtracting the same key byte.
 */
#include "settings/Scramble.h"

#include <array>
#include <cstdint>

namespace settings {

namespace {

// Files written with one table can only be read back with the same table: never change it.
constexpr std::array<uint8_t, 30> Key = {83, 119, 67, 101, 92,  74, 125, 88, 63,  110, 97, 71, 116, 85, 104,
                                         79, 122, 66, 95,  113, 70, 107, 89, 126, 64,  99, 77, 118, 91, 103};

constexpr char Escape = 0x01;
constexpr char EscapeFlip = 0x40;

// atEnd marks the first and last byte, the only places where a blank, tab or quote would be
// stripped.
bool NeedsEscape(char byte, bool atEnd)
{
    switch (byte) {
    case '\0':
    case Escape:
    case '\n':
    case '\r':
        return true;
    case ' ':
    case '\t':
    case '"':
    case '\'':
        return atEnd;
    default:
        return false;
    }
}

} // namespace

std::string Scramble(std::string_view bytes)
{
    std::string stored;
    stored.reserve(bytes.size() + 8);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The sum wraps mod 256: a byte 200 with a key byte 100 stores as 44.
        const auto byte = static_cast<char>(static_cast<uint8_t>(bytes[i]) + Key[i % Key.size()]);
        if (NeedsEscape(byte, i == 0 || i + 1 == bytes.size())) {
            stored += Escape;
            stored += static_cast<char>(byte ^ EscapeFlip);
        } else {
            stored += byte;
        }
    }
    return stored;
}

std::string Unscramble(std::string_view stored)
{
    std::string bytes;
    bytes.reserve(stored.size());
    for (size_t j = 0; j < stored.size(); ++j) {
        char byte = stored[j];
        if (byte == Escape) {
            // A lone escape at the end comes only from a mangled file.
            if (++j == stored.size())
                break;
            byte = static_cast<char>(stored[j] ^ EscapeFlip);
        }
        // bytes.size(), not j, is the plain position, since an escaped byte takes two stored
        // bytes.
        bytes += static_cast<char>(static_cast<uint8_t>(byte) - Key[bytes.size() % Key.size()]);
    }
    return bytes;
}

} // namespace settings
