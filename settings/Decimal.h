#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace settings {

// The number of a decimal text with an optional sign and nothing else around it; nothing when
// the text is not such a number or lies outside [min, max].
std::optional<int64_t> ParseDecimal(std::string_view text, int64_t min, int64_t max);

} // namespace settings
