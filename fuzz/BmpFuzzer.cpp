#include "platform/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

int32_t Int32(const uint8_t* p)
{
    return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Sizes up to the bitmap's own limit are legal and merely slow; the fuzzer spends its time on
    // images of up to 4 megapixels.
    if (size >= 26 && Int32(data + 14) != 12 &&
        int64_t(std::abs(int64_t(Int32(data + 18)))) * std::abs(int64_t(Int32(data + 22))) >
            (int64_t(1) << 22))
        return 0;
    platform::TBitmap bitmap;
    try {
        bitmap.LoadFromBmp(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const platform::EImageError&) {
    }
    return 0;
}
