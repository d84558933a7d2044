#pragma once

#include <QImage>
#include <string_view>

namespace imaging {

// The orientation tag (1 to 8) of an APP1 segment's content ("Exif\0\0" and a TIFF structure);
// 1, "as stored", when the segment holds none or is malformed. Only the first directory is read,
// every offset checked against the segment.
int ExifOrientation(std::string_view app1);

// The picture turned upright as the orientation tag asks: 2 mirrored, 3 turned half round, 4
// flipped, 5 transposed, 6 turned a quarter clockwise, 7 transversed, 8 a quarter anticlockwise.
QImage Oriented(const QImage& image, int orientation);

} // namespace imaging
