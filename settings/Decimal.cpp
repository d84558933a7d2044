#include "settings/Decimal.h"

#include <charconv>

namespace settings {

std::optional<int64_t> ParseDecimal(std::string_view text, int64_t min, int64_t max)
{
    // from_chars takes a minus sign but no plus sign.
    if (!text.empty() && text.front() == '+' && text.size() > 1 && text[1] != '-')
        text.remove_prefix(1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

std::string NotAnIntegerMessage(std::string_view text)
{
    // Appended piece by piece: "literal" + std::string&& sets off a false -Wrestrict in GCC 12.
    std::string message = "'";
    message += text;
    message += "' is not a valid integer value.";
    return message;
}

} // namespace settings
