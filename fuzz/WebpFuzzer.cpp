#include "imaging/WebpDecoder.h"

#include <cstddef>
#include <cstdint>

// WebP bytes as LoadImageFile decodes them. The budget is lower than the program's so that each
// input decodes in milliseconds; the budget check itself is the same code.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        imaging::DecodeWebp({reinterpret_cast<const char*>(data), size}, {.maxPixels = 2048 * 2048});
    } catch (const platform::EImageError&) {
    }
    return 0;
}
