/*
 * Checks resource lookup by name and type: both match in any letter case, an unknown or empty name
 * or type finds nothing, and a resource stored compressed comes back expanded.
 */
#include "platform/Resources.h"

#include <QResource>
#include <gtest/gtest.h>

namespace {

TEST(Resources, TypeAndNameMatchWithoutRegardToCase)
{
    for (const auto& [name, type] :
         {std::pair{"SmallDog", "Wmf"}, {"SMALLDOG", "WMF"}, {"smalldog", "wmf"}}) {
        const auto data = platform::FindResource(name, type);
        ASSERT_TRUE(data) << name << " " << type;
        EXPECT_EQ(*data, "woof");
    }
    EXPECT_FALSE(platform::FindResource("SmallDog", "GIF"));
    EXPECT_FALSE(platform::FindResource("BigDog", "WMF"));
    EXPECT_FALSE(platform::FindResource("", "WMF"));
    EXPECT_FALSE(platform::FindResource("SmallDog", ""));
}

TEST(Resources, CompressedResourcesComeExpandedAndStayValid)
{
    // The resource must really be stored compressed, or expansion would not be exercised.
    ASSERT_NE(QResource(":/res/LST/Repeated").compressionAlgorithm(), QResource::NoCompression);
    std::string expected;
    for (int i = 0; i < 120; ++i)
        expected += "clip art list line\n";
    const auto first = platform::FindResource("repeated", "lst");
    ASSERT_TRUE(first);
    const auto second = platform::FindResource("REPEATED", "LST");
    EXPECT_EQ(*first, expected);
    // Two lookups of the same resource return the same bytes in memory, so the expanded copy stays
    // valid across calls.
    EXPECT_EQ(first->data(), second->data());
}

} // namespace
