/*
 * Feeds the raw input to the GIF decoder. A rejection through EGifException is an expected
 * outcome; anything else escapes to the fuzzer.
 */
#include "imaging/Gif.h"
#include "platform/Bitmap.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::TBitmap bitmap;
    try {
        imaging::TGif().LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size), bitmap);
    } catch (const imaging::EGifException&) {
    }
    return 0;
}
