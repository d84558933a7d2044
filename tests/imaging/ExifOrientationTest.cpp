/*
 * Checks the EXIF orientation reader on APP1 segments built by the image fixtures. Each value from
 * 1 to 8 must read back in both TIFF byte orders, and every damaged segment must read as 1, the
 * picture as stored.
 */
#include "imaging/ExifOrientation.h"

#include "tests/imaging/ImageFixtures.h"

#include <gtest/gtest.h>

namespace imaging {
namespace {

// The APP1 content that WithExifOrientation writes into a JPEG.
std::string App1(int orientation, bool bigEndian = false)
{
    const std::string jpeg = imaging_test::WithExifOrientation("\xFF\xD8", orientation, bigEndian);
    // Drops the JPEG start marker, the APP1 marker and its two-byte length, six bytes in all.
    return jpeg.substr(6);
}

TEST(ExifOrientation, ReadsTheTagInEitherByteOrder)
{
    for (int orientation = 1; orientation <= 8; ++orientation) {
        EXPECT_EQ(ExifOrientation(App1(orientation)), orientation);
        EXPECT_EQ(ExifOrientation(App1(orientation, true)), orientation);
    }
}

TEST(ExifOrientation, MalformedSegmentsMeanAsStored)
{
    const std::string good = App1(6);
    auto patched = [&good](size_t at, std::string bytes) {
        return good.substr(0, at) + bytes + good.substr(at + bytes.size());
    };
    // Offsets count a 6-byte EXIF header, the 8-byte TIFF header, a 2-byte entry count and 12-byte
    // entries. So 6 + 8 + 2 + 12 is where the orientation entry starts, with its type 2 bytes in
    // and its count 4 bytes in.
    const struct {
        const char* what;
        std::string app1;
    } cases[] = {
        {"empty", ""},
        {"not EXIF", "XMP\0\0\0" + good.substr(6)},
        {"cut in the TIFF header", good.substr(0, 12)},
        {"unknown byte order", patched(6, "IM")},
        {"not 42", patched(8, std::string("\x2B\0", 2))},
        {"directory past the end", patched(10, std::string("\xF0\xFF\xFF\xFF", 4))},
        {"more entries than there are", patched(14, std::string("\xFF\x00", 2)).substr(0, 14 + 2 + 12)},
        {"cut inside the orientation entry", good.substr(0, 6 + 8 + 2 + 12 + 6)},
        {"orientation as a long", patched(6 + 8 + 2 + 12 + 2, std::string("\x04\0", 2))},
        {"two orientation values", patched(6 + 8 + 2 + 12 + 4, std::string("\x02\0", 2))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExifOrientation(c.app1), 1) << c.what;
}

} // namespace
} // namespace imaging
