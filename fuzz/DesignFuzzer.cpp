#include "designer/document/ScreenDesign.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Bytes as a .mrv file, through the reading loop that LoadDesign and the engine use. Whole
// records load and a partial one fails. A record read and stored again may lose the end of a
// text that grew in the conversion from Windows-1252, but from then on it stays the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file)
        return 0;
    const designer::DesignReadResult result = designer::ReadDesign(file);
    std::fclose(file);

    const bool whole = size % designer::ScreenRecSize == 0;
    if ((result.status == designer::DesignReadStatus::Ok) != whole ||
        result.screens.size() != size / designer::ScreenRecSize)
        __builtin_trap();
    for (const designer::TScreenRec& rec : result.screens) {
        const designer::TScreenRec stored = designer::ReadScreenRec(designer::WriteScreenRec(rec));
        if (designer::ReadScreenRec(designer::WriteScreenRec(stored)) != stored)
            __builtin_trap();
    }
    return 0;
}
