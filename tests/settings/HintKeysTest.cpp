/*
 * Tests that a hint key in the [Mirovane] section shows its hint unless the value is a number
 * whose low eight bits are zero, and that DisableHint stores 0 while keeping the other lines.
 */
#include "settings/HintKeys.h"

#include "settings/ScrnSavSettings.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(HintKeys, ShownWhileTheLowEightBitsAreNotZero)
{
    const struct {
        const char* line;
        bool shown;
    } cases[] = {
        {nullptr, true}, {"0", false},  {"1", true}, {"256", false}, {"257", true},
        {"-256", false}, {"abc", true}, {"", true},  {"0x0", true},  {" 0 ", false},
    };
    // Each case gets a fresh directory, so a null line means no file at all, which counts as
    // shown.
    for (const auto& c : cases) {
        test::ScopedWindowsDir dir;
        if (c.line)
            dir.write(settings::IniFileName, std::string("[Mirovane]\nShow Textload=") + c.line + "\n");
        EXPECT_EQ(settings::HintEnabled(settings::HintTextLoad), c.shown) << (c.line ? c.line : "(missing)");
    }
}

TEST(HintKeys, DontShowAgainWritesZeroAndKeepsTheRest)
{
    test::ScopedWindowsDir dir;
    dir.write(settings::IniFileName, "[Mirovane]\nTop Font=Arial\n");
    EXPECT_TRUE(settings::DisableHint(settings::HintIntroMessage));
    EXPECT_FALSE(settings::HintEnabled(settings::HintIntroMessage));
    EXPECT_TRUE(settings::HintEnabled(settings::HintScreenDesignerRun));
    // The disabling key is appended after the existing line rather than replacing it.
    EXPECT_EQ(dir.read(settings::IniFileName), "[Mirovane]\nTop Font=Arial\nShow Intro Message=0\n");
}

} // namespace
