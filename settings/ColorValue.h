#pragma once

#include <charconv>
#include <cstdint>
#include <string>

namespace settings {

// A colour setting is kept as the decimal text read from the file; this is where it becomes a
// 0x00BBGGRR value. Text that is not a colour number gives `fallback`, so a hand-edited colour
// never stops the saver.
inline uint32_t ColorValue(const std::string& text, uint32_t fallback)
{
    int64_t value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    const auto [ptr, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || ptr != end || value < 0 || value > 0xFFFFFF)
        return fallback;
    return static_cast<uint32_t>(value);
}

} // namespace settings
