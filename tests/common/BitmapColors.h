#pragma once

#include "platform/Bitmap.h"

#include <cstdint>
#include <vector>

namespace test {

// The bitmap's pixels as 0xRRGGBB, row by row.
inline std::vector<uint32_t> Colors(const platform::TBitmap& bitmap)
{
    std::vector<uint32_t> out;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            out.push_back(bitmap.Image().pixel(x, y) & 0xFFFFFF);
    return out;
}

} // namespace test
