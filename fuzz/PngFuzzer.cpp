#include "imaging/PngDecoder.h"

#include <cstddef>
#include <cstdint>

// PNG bytes as LoadImageFile decodes them: at full size, and for a screen smaller than the seeds,
// which averages the rows down as they come. The budget is lower than the program's so that each
// input decodes in milliseconds; the budget check itself is the same code.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const QSize screen : {QSize(), QSize(16, 16)}) {
        try {
            imaging::DecodePng(bytes, {.maxPixels = 2048 * 2048, .screen = screen});
        } catch (const platform::EImageError&) {
        }
    }
    return 0;
}
