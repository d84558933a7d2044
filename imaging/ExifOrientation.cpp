/*
 * Reads the EXIF orientation tag from a JPEG APP1 segment and turns a picture to match it.
 * ExifOrientation checks the "Exif\0\0" header and the TIFF byte-order mark, then builds a
 * TiffReader in that order. It follows the first directory's offset and scans its 12-byte entries
 * for tag 0x0112. A short header, a bad entry or an out-of-range offset gives 1. Oriented maps
 * tags 2 to 8 to an optional horizontal mirror followed by a QTransform rotation.
 */
#include "imaging/ExifOrientation.h"

#include <QTransform>
#include <cstdint>

namespace imaging {

namespace {

constexpr int AsStored = 1;
constexpr uint16_t OrientationTag = 0x0112;
constexpr uint16_t TypeShort = 3;
constexpr size_t TiffStart = 6; // behind "Exif\0\0"
constexpr size_t EntrySize = 12;

// Reads the TIFF structure in its own byte order; every read is checked against the segment.
class TiffReader {
public:
    TiffReader(std::string_view tiff, bool bigEndian) : tiff_(tiff), bigEndian_(bigEndian) {}

    // The check is split into two comparisons so that a huge offset read from the file cannot
    // overflow offset + count.
    bool Has(size_t offset, size_t count) const
    {
        return offset <= tiff_.size() && count <= tiff_.size() - offset;
    }

    uint32_t U16(size_t offset) const
    {
        const auto a = static_cast<uint8_t>(tiff_[offset]);
        const auto b = static_cast<uint8_t>(tiff_[offset + 1]);
        return bigEndian_ ? (a << 8 | b) : (b << 8 | a);
    }

    uint32_t U32(size_t offset) const
    {
        return bigEndian_ ? (U16(offset) << 16 | U16(offset + 2)) : (U16(offset + 2) << 16 | U16(offset));
    }

private:
    std::string_view tiff_;
    bool bigEndian_;
};

} // namespace

int ExifOrientation(std::string_view app1)
{
    // Requiring 8 bytes past the header covers the TIFF header's byte order, the 42 and the
    // directory offset, so the reads up to U32(4) need no Has check.
    if (app1.size() < TiffStart + 8 || app1.substr(0, TiffStart) != std::string_view("Exif\0\0", TiffStart))
        return AsStored;
    const std::string_view tiff = app1.substr(TiffStart);
    const std::string_view order = tiff.substr(0, 2);
    if (order != "II" && order != "MM")
        return AsStored;
    const TiffReader reader(tiff, order == "MM");
    if (reader.U16(2) != 42)
        return AsStored;
    // Offsets inside TIFF count from its start, not from the segment's start.
    const size_t directory = reader.U32(4);
    if (!reader.Has(directory, 2))
        return AsStored;
    const size_t count = reader.U16(directory);
    for (size_t i = 0; i < count; ++i) {
        // Entries follow the two-byte count, 12 bytes each: with the directory at 8, entry i = 2
        // starts at 8 + 2 + 24 = 34.
        const size_t entry = directory + 2 + i * EntrySize;
        if (!reader.Has(entry, EntrySize))
            return AsStored;
        if (reader.U16(entry) != OrientationTag)
            continue;
        // A short value stands in the first two bytes of the value field.
        const uint32_t value = reader.U16(entry + 8);
        // Once the tag is found, anything other than a single short from 1 to 8 gives 1 without
        // looking at later entries.
        if (reader.U16(entry + 2) != TypeShort || reader.U32(entry + 4) != 1 || value < 1 || value > 8)
            return AsStored;
        return static_cast<int>(value);
    }
    return AsStored;
}

QImage Oriented(const QImage& image, int orientation)
{
    // Orientations 5 to 8 are 1 to 4 turned a quarter clockwise.
    const bool mirror = orientation == 2 || orientation == 4 || orientation == 5 || orientation == 7;
    QTransform turn;
    switch (orientation) {
    case 3:
    case 4:
        turn.rotate(180);
        break;
    case 5:
    case 8:
        turn.rotate(270);
        break;
    case 6:
    case 7:
        turn.rotate(90);
        break;
    default:
        break;
    }
    // Tag 1 and any value outside 2 to 8 take this path and return the picture unchanged.
    if (!mirror && turn.isIdentity())
        return image;
    // The horizontal mirror comes before the turn: tag 5 mirrors and then rotates by 270.
    const QImage mirrored = mirror ? image.mirrored(true, false) : image;
    // Quarter turns swap the dimensions, so for tags 5 to 8 a 3 by 2 picture comes out 2 by 3.
    return turn.isIdentity() ? mirrored : mirrored.transformed(turn);
}

} // namespace imaging
