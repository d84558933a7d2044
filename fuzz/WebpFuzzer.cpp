#include "imaging/WebpDecoder.h"

#include <cstddef>
#include <cstdint>

// WebP bytes as LoadImageFile decodes them. The budget is lower than the program's so that each
// input decodes in milliseconds; the budget check itself is the same code.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        // Inputs of odd length are decoded scaled by libwebp, for a small screen.
        const QSize screen = size % 2 ? QSize(16, 16) : QSize();
        imaging::DecodeWebp({reinterpret_cast<const char*>(data), size},
                            {.maxPixels = 2048 * 2048, .screen = screen});
    } catch (const platform::EImageError&) {
    }
    return 0;
}
