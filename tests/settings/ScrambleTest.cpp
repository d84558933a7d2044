#include "settings/Scramble.h"

#include "tests/settings/HardText.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using settings::Scramble;
using settings::Unscramble;

bool BreaksAValue(uint8_t byte)
{
    return byte == 0x00 || byte == 0x01 || byte == '\n' || byte == '\r';
}
bool StrippedAtAnEnd(uint8_t byte)
{
    return byte == ' ' || byte == '\t' || byte == '"' || byte == '\'';
}

TEST(Scramble, KeyIsThirtyValuesFrom62To127)
{
    for (const uint8_t value : test::ScrambleKey()) {
        EXPECT_GE(value, 62);
        EXPECT_LE(value, 127);
    }
}

// Every byte value at every key position, at the start, in the middle and at the end of a text:
// the stored form holds nothing that an INI value loses, only the bytes that need it are escaped,
// every other byte is exactly (byte + key[i mod 30]) mod 256, and the text comes back whole.
TEST(Scramble, EveryByteAtEveryPositionComesBack)
{
    const auto key = test::ScrambleKey();
    for (int value = 0; value < 256; ++value) {
        for (size_t length = 1; length <= 32; ++length) {
            const std::string text(length, static_cast<char>(value));
            const std::string stored = Scramble(text);
            ASSERT_EQ(Unscramble(stored), text) << value << " " << length;
            EXPECT_FALSE(StrippedAtAnEnd(stored.front()) || StrippedAtAnEnd(stored.back())) << value;

            size_t j = 0;
            for (size_t i = 0; i < text.size(); ++i, ++j) {
                const auto plain = static_cast<uint8_t>(value + key[i % 30]);
                const bool atEnd = i == 0 || i + 1 == text.size();
                const bool escaped = BreaksAValue(plain) || (atEnd && StrippedAtAnEnd(plain));
                ASSERT_LT(j, stored.size());
                if (escaped) {
                    ASSERT_EQ(stored[j], '\x01') << value << " at " << i;
                    ++j;
                    EXPECT_FALSE(BreaksAValue(stored[j]) || StrippedAtAnEnd(stored[j]));
                } else {
                    ASSERT_EQ(static_cast<uint8_t>(stored[j]), plain) << value << " at " << i;
                }
            }
            EXPECT_EQ(j, stored.size());
        }
    }
}

TEST(Scramble, MangledStoredTextNeverFails)
{
    EXPECT_EQ(Unscramble(""), "");
    EXPECT_EQ(Unscramble("\x01").size(), 0u);
    EXPECT_EQ(Unscramble("ab\x01").size(), 2u);
    std::string noise;
    for (int i = 0; i < 1000; ++i)
        noise += static_cast<char>((i * 131) % 256);
    EXPECT_LE(Unscramble(noise).size(), noise.size());
}

TEST(Scramble, HardTextsHitEveryBreakingByte)
{
    for (size_t variant = 0; variant < 4; ++variant) {
        const std::string text = test::HardText(256, variant);
        const std::string stored = Scramble(text);
        std::set<char> escaped;
        for (size_t j = 0; j + 1 < stored.size(); ++j)
            if (stored[j] == '\x01')
                escaped.insert(static_cast<char>(stored[++j] ^ 0x40));
        EXPECT_EQ(escaped, (std::set<char>{'\0', '\x01', '\n', '\r'})) << variant;
        EXPECT_EQ(Unscramble(stored), text);
    }
}

} // namespace
