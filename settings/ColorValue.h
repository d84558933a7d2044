#pragma once

#include "settings/Decimal.h"

#include <cstdint>
#include <string>

namespace settings {

// A colour setting is kept as the decimal text read from the file; this is where it becomes a
// 0x00BBGGRR value. Text that is not a colour number gives `fallback`, so a hand-edited colour
// never stops the saver.
inline uint32_t ColorValue(const std::string& text, uint32_t fallback)
{
    return static_cast<uint32_t>(ParseDecimal(text, 0, 0xFFFFFF).value_or(fallback));
}

} // namespace settings
