#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

// The number of a decimal text with an optional sign and nothing else around it; nothing when
// the text is not such a number or lies outside [min, max].
std::optional<int64_t> ParseDecimal(std::string_view text, int64_t min, int64_t max);

// The conversion error's message for a text that is not an integer.
std::string NotAnIntegerMessage(std::string_view text);

} // namespace settings
