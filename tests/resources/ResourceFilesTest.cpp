/*
 * Checks the bundled resource files through the lookup the program uses. Every clip-art picture
 * and placeholder must be a sound placeable metafile, the GIFs must have their expected sizes in
 * the layout the decoder reads, the image list must match the ClipArt table, and the help file
 * must hold its first topic. Small little-endian helpers read the binary headers.
 */
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// The clip-art list in its stored order: display name, resource name.
const std::vector<std::pair<std::string, std::string>> ClipArt = {
    {"Artist Paint Palette", "palette"},
    {"Ambulance", "ambulance"},
    {"Basketball Shot", "basketball"},
    {"Beer Drinking", "bearbeer"},
    {"Beer", "beer"},
    {"Birthday Cake", "bdcake"},
    {"Blocks", "blocks"},
    {"Cartoon Bomb", "bomb"},
    {"Cat and Fish", "catfish"},
    {"Chuck Wagon Cook", "chuckwaggon"},
    {"Computer Angry", "compargue"},
    {"Computer Data Write", "compwrite"},
    {"Computer Razz", "comprazz"},
    {"Computer Search", "compsearch"},
    {"Couple Eating Out", "eatout"},
    {"Dinosaur", "dino"},
    {"Dog Bite Mailman", "dogbite"},
    {"Dog Running", "dogrun"},
    {"Family at Dinner Table", "familyeat"},
    {"Gone Fishing", "fishing"},
    {"Happy Lady", "dancing"},
    {"Hard Worker", "hardworking"},
    {"Hot Drink", "hotdrink"},
    {"Idea", "idea"},
    {"Jack in the Box", "jackinbox"},
    {"Kid Art", "kidart"},
    {"Kite", "kite"},
    {"Lady Face", "sheface"},
    {"Little Boy", "boychild"},
    {"Lemonade Sale", "lemonade"},
    {"Little Girl", "girlchild"},
    {"Man", "fatman"},
    {"Monster", "monster"},
    {"Musical Notes", "musicnotes"},
    {"Nuclear", "nuclear"},
    {"Off To Work", "offtowork"},
    {"Old Man", "oldman"},
    {"Old Woman", "oldlady"},
    {"Ostrich", "ostrage"},
    {"Overworked", "overworked"},
    {"Piano Music", "playpiano"},
    {"Sad Face", "sadface"},
    {"Smile", "smile"},
    {"Smiley Face", "smilelyface"},
    {"Tea Party", "teaparty"},
    {"Tired Lady", "tiredface"},
    {"Umbrella", "umbrella"},
    {"Watching Too Much TV", "watchtv"},
    {"Whiskey Woman", "wisky"},
};

// Reads four bytes from at as a little-endian value by starting at the highest byte and shifting
// each one up, so bytes 01 02 03 04 give 0x04030201; the caller must ensure four bytes exist.
uint32_t Le32(std::string_view bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// Little-endian 16-bit read: bytes 0x34 0x12 give 0x1234.
uint16_t Le16(std::string_view bytes, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// A missing resource records a failure and yields an empty view, so the callers' size checks fail
// instead of reading.
std::string_view Resource(const std::string& name, const std::string& type)
{
    const auto data = platform::FindResource(name, type);
    EXPECT_TRUE(data.has_value()) << type << " " << name;
    return data.value_or(std::string_view());
}

// Width and height of a GIF whose image descriptor stands directly behind the global colour
// table, the only layout the program's decoder reads; (0, 0) when the layout is another.
std::pair<int, int> GifSize(std::string_view gif)
{
    // The first 13 bytes hold the signature, the logical screen size and the packed field.
    if (gif.size() < 13 || (gif.substr(0, 6) != "GIF87a" && gif.substr(0, 6) != "GIF89a"))
        return {0, 0};
    const uint8_t packed = static_cast<uint8_t>(gif[10]);
    // Bit 7 of the packed byte marks a global colour table; without one the layout is another.
    if (!(packed & 0x80))
        return {0, 0};
    // The table holds 2 << (packed & 7) entries of 3 bytes; when packed & 7 is 7 that is 256
    // entries, so the descriptor starts at 13 + 768 = 781.
    const size_t descriptor = 13 + 3 * (size_t(2) << (packed & 7));
    // The image descriptor is 10 bytes long and starts with ','.
    if (gif.size() < descriptor + 10 || gif[descriptor] != ',')
        return {0, 0};
    // The image width and height at descriptor offsets 5 and 7 must equal the screen size at
    // offsets 6 and 8.
    if (Le16(gif, descriptor + 5) != Le16(gif, 6) || Le16(gif, descriptor + 7) != Le16(gif, 8))
        return {0, 0};
    return {Le16(gif, 6), Le16(gif, 8)};
}

void ExpectPlaceableMetafile(const std::string& name)
{
    const std::string_view wmf = Resource(name, "WMF");
    // 22 bytes of placeable header plus the 18-byte metafile header.
    ASSERT_GE(wmf.size(), 22u + 18u) << name;
    // The placeable metafile key of the WMF format.
    EXPECT_EQ(Le32(wmf, 0), 0x9AC6CDD7u) << name;
    uint16_t checksum = 0;
    // The stored checksum is the XOR of the ten 16-bit words before it.
    for (size_t at = 0; at < 20; at += 2)
        checksum ^= Le16(wmf, at);
    EXPECT_EQ(checksum, Le16(wmf, 20)) << name;
    // The metafile header's size, in 16-bit words, covers the file after the placeable header.
    EXPECT_EQ(size_t(Le32(wmf, 22 + 6)) * 2, wmf.size() - 22) << name;
}

TEST(ResourceFiles, EveryClipArtPictureAndPlaceholderIsAPlaceableMetafile)
{
    for (const auto& [display, name] : ClipArt)
        ExpectPlaceableMetafile(name);
    for (const char* name : {"errorWMF", "missingWMF", "dirMissing", "dirEmpty", "folder"})
        ExpectPlaceableMetafile(name);
}

TEST(ResourceFiles, GifsHaveTheirSizesAndTheLayoutTheDecoderReads)
{
    for (int n = 1; n <= 39; ++n) {
        // BACK28 and BACK30 are 32 pixels square, BACK35 is 16, and all the others are 64.
        const int side = n == 28 || n == 30 ? 32 : n == 35 ? 16 : 64;
        EXPECT_EQ(GifSize(Resource("BACK" + std::to_string(n), "GIF")), std::make_pair(side, side)) << n;
    }
    for (const char* name : {"errorGIF", "missingGIF", "dirMisGIF", "dirEmptyGIF", "folderGIF"})
        EXPECT_GT(GifSize(Resource(name, "GIF")).first, 0) << name;
    EXPECT_EQ(GifSize(Resource("ScrnSettings", "GIF")), std::make_pair(180, 70));
    EXPECT_EQ(GifSize(Resource("textdemo", "GIF")), std::make_pair(200, 104));
}

TEST(ResourceFiles, ImageListHoldsTheClipArtPairsInStoredOrder)
{
    std::string expected;
    for (const auto& [display, name] : ClipArt)
        expected += "@" + display + "\r\n#" + name + "\r\n";
    EXPECT_EQ(Resource("imagelist", "LST"), expected);
}

TEST(ResourceFiles, HelpFileHasTheTopicOfContextOne)
{
    const std::string_view help = Resource("helpFile", "HLP");
    EXPECT_NE(help.find("<html"), std::string_view::npos);
    // The help topic for context 1 is found by its element id.
    EXPECT_NE(help.find("id=\"context-1\""), std::string_view::npos);
}

TEST(ResourceFiles, NamesAreFoundInAnyLetterCase)
{
    for (const char* name : {"Back17", "back17", "BACK17"})
        EXPECT_TRUE(platform::FindResource(name, "gif").has_value()) << name;
    for (const char* name : {"dogrun", "DogRun", "ERRORWMF"})
        EXPECT_TRUE(platform::FindResource(name, "Wmf").has_value()) << name;
    // A number with no picture, or the wrong type, finds nothing, because the type is part of the
    // match.
    EXPECT_FALSE(platform::FindResource("back40", "GIF").has_value());
    EXPECT_FALSE(platform::FindResource("dogrun", "GIF").has_value());
}

} // namespace
