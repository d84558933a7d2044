/*
 * Checks saver::WrapMessage with every character 10 pixels wide: breaking at |, CR LF and the
 * width, removing other control characters, and dropping a last piece of one character.
 */
#include "saver/compose/MessageWrap.h"

#include <gtest/gtest.h>

namespace {

// Every character is 10 pixels wide.
int FixedWidth(const std::string& s)
{
    return static_cast<int>(s.size()) * 10;
}

std::vector<std::string> Wrap(const std::string& text, int maxWidth = 1000)
{
    // The stale entry must be gone afterwards, so WrapMessage replaces the lines rather than
    // appending; its return must equal their count.
    std::vector<std::string> lines{"stale"};
    const int n = saver::WrapMessage(maxWidth, FixedWidth, lines, text);
    EXPECT_EQ(n, static_cast<int>(lines.size()));
    return lines;
}

} // namespace

TEST(WrapMessage, BreaksAndKeepsSpacesAsTyped)
{
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        int maxWidth;
        Lines expected;
    } cases[] = {
        {"Test 1 | Test 2 | Test 3", 1000, {"Test 1 ", " Test 2 ", " Test 3"}},
        {"Hello|A", 1000, {"Hello"}},
        {"Hello|AB", 1000, {"Hello", "AB"}},
        {"Hello\r\nWorld", 1000, {"Hello", "World"}},
        {"one two three", 80, {"one two", "three"}},         // "one two three" is 130 px
        {"abcdefghijkl xy", 50, {"", "abcdefghijkl", "xy"}}, // a long word stands alone, never split
        {"a\tb", 1000, {"ab"}},                              // other control characters vanish
        {"", 1000, {}},
        {"X", 1000, {}},
    };
    // A one-character last piece is dropped: "Hello|A" yields only Hello and "X" yields nothing,
    // while "AB" survives.
    for (const Case& c : cases)
        EXPECT_EQ(Wrap(c.text, c.maxWidth), c.expected) << c.text;
}

TEST(WrapMessage, CountsCharactersNotBytesForTheLastLine)
{
    // é is two bytes in UTF-8 but one character, so it is dropped like A.
    EXPECT_EQ(Wrap("Hi|é"), (std::vector<std::string>{"Hi"}));
    EXPECT_EQ(Wrap("Hi|éé"), (std::vector<std::string>{"Hi", "éé"}));
}
