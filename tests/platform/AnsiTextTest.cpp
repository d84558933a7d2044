/*
 * Checks that AnsiToUtf8 leaves text that is valid UTF-8 as a whole untouched and otherwise reads
 * every byte as one Windows-1252 character, and that CutToChars shortens UTF-8 text to a count of
 * characters without splitting one.
 */
#include "platform/AnsiText.h"

#include <gtest/gtest.h>

namespace {

using platform::AnsiToUtf8;
using platform::CutToChars;

TEST(AnsiText, ValidUtf8StaysAsItIs)
{
    for (const std::string text : {"", "plain ASCII", "caf\u00e9 \u20ac \u4e2d\u6587 \U0001F600", "\x7f"})
        EXPECT_EQ(AnsiToUtf8(text), text);
    // The string is built with its length, so an embedded zero byte is kept and must come back as
    // it went in.
    const std::string withZero("a\0b", 3);
    EXPECT_EQ(AnsiToUtf8(withZero), withZero);
}

TEST(AnsiText, OtherBytesAreWindows1252)
{
    // Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which Windows-1252 leaves unassigned, come out as the
    // control characters of the same value.
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"caf\xe9", "caf\u00e9"},
        {"\x80 \x85 \x99 \x9f \xff", "\u20ac \u2026 \u2122 \u0178 \u00ff"},
        {"\x81\x8d\x8f\x90\x9d", "\u0081\u008d\u008f\u0090\u009d"},
        // Not valid UTF-8 as a whole, so every byte is one character, even a valid pair.
        {"\xc3\xa9\xe9", "\u00c3\u00a9\u00e9"},
        {"\xc0\xaf", "\u00c0\u00af"},                     // overlong
        {"\xed\xa0\x80", "\u00ed\u00a0\u20ac"},           // surrogate
        {"\xf4\x90\x80\x80", "\u00f4\u0090\u20ac\u20ac"}, // above U+10FFFF
        {"\xe2\x82", "\u00e2\u201a"},                     // cut short
        {"\xa0\xbf", "\u00a0\u00bf"},                     // lone continuation bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnsiToUtf8(c.bytes), c.text) << c.bytes;
}

TEST(AnsiText, CutNeverSplitsACharacter)
{
    const std::string text = "a\u00e9\u20ac\U0001F600z"; // 1 + 2 + 3 + 4 + 1 bytes
    const struct {
        // Counted in characters, not bytes: 4 keeps 1 + 2 + 3 + 4 = 10 bytes, ending after the
        // four-byte character.
        size_t maxChars;
        std::string expected;
    } cases[] = {
        {0, ""},   {1, "a"},   {2, "a\u00e9"}, {3, "a\u00e9\u20ac"}, {4, "a\u00e9\u20ac\U0001F600"},
        {5, text}, {99, text},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CutToChars(text, c.maxChars), c.expected) << c.maxChars;
}

} // namespace
