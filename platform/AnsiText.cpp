/*
 * Turns stored bytes into UTF-8 text. Bytes that already form strict UTF-8 are returned unchanged;
 * otherwise each byte is read as one Windows-1252 character and re-encoded. The other helpers cut
 * UTF-8 text at character boundaries by telling lead bytes from continuation bytes, which lets
 * them work without decoding the characters.
 */
#include "platform/AnsiText.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform {

namespace {

// Code points of bytes 0x80 to 0x9F in Windows-1252. The five bytes that code page leaves
// undefined map to the control character of the same number, as Windows itself reads them, so
// every byte still stands for one character and nothing is lost.
constexpr std::array<char32_t, 32> Windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsContinuation(unsigned char byte)
{
    // UTF-8 continuation bytes have the bit pattern 10xxxxxx.
    return (byte & 0xC0) == 0x80;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        size_t length;
        // The second-byte range excludes forms that strict UTF-8 forbids: after E0 it must be at
        // least A0 (overlong forms), after ED at most 9F (surrogates), after F0 at least 90
        // (overlong forms), and after F4 at most 8F (above U+10FFFF). Lead bytes C0, C1 and F5
        // upward fall to the final else and are rejected.
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // The length is checked before bytes[i + 1] is read, so a sequence cut off at the end
        // fails instead of reading past the text.
        if (bytes.size() - i < length)
            return false;
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < low || second > high)
            return false;
        for (size_t k = 2; k < length; ++k)
            if (!IsContinuation(static_cast<unsigned char>(bytes[i + k])))
                return false;
        i += length;
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

std::string AnsiToUtf8(std::string_view bytes)
{
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes A0 to FF have the same code point in Windows-1252, so, for example, 0xE9 becomes
        // U+00E9, written as C3 A9.
        AppendUtf8(text, byte >= 0x80 && byte < 0xA0 ? Windows1252High[byte - 0x80] : char32_t{byte});
    }
    return text;
}

std::string CutToChars(std::string_view text, size_t maxChars)
{
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(text[i])))
            continue;
        // The function returns at the lead byte of the character that would exceed the limit: for
        // "aé" with maxChars 1, the lead byte C3 finds chars already 1, so the result is "a".
        if (chars == maxChars)
            return std::string(text.substr(0, i));
        ++chars;
    }
    return std::string(text);
}

std::string WithoutPartialLastCharacter(std::string bytes)
{
    // The loop looks back at most four bytes for the last lead byte and erases from it when the
    // bytes after it are fewer than its length needs. For "a" followed by E2 82, E2 needs 3 bytes
    // but only 2 remain, so "a" is left. An empty string is returned as it is.
    for (size_t back = 1; back <= std::min<size_t>(4, bytes.size()); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if (IsContinuation(byte))
            continue;
        const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (length > back)
            bytes.erase(bytes.size() - back);
        break;
    }
    return bytes;
}

} // namespace platform
