/*
 * Reads and clears the settings file's hint switches: HintEnabled wraps HintSwitch so that a
 * non-integer value counts as shown, and DisableHint writes "0".
 */
#include "settings/HintKeys.h"

#include "platform/Profile.h"
#include "settings/Decimal.h"
#include "settings/ScrnSavSettings.h"

#include <array>
#include <cstring>
#include <limits>

namespace settings {

bool HintSwitch(const std::string& key)
{
    std::array<char, 301> value{};
    platform::GetPrivateProfileStringA(IniSection, key, "1", value.data(), value.size(), IniFileName);
    // strnlen stops at the buffer's end when no zero byte falls inside it.
    const std::string_view text(value.data(), strnlen(value.data(), value.size()));
    const auto number =
        ParseDecimal(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    if (!number)
        throw EConvertError(NotAnIntegerMessage(text));
    // Only the low byte counts: "256" hides the hint, "257" shows it.
    return (*number & 0xFF) != 0;
}

bool HintEnabled(const std::string& key)
{
    try {
        return HintSwitch(key);
    } catch (const EConvertError&) {
        return true;
    }
}

bool DisableHint(const std::string& key)
{
    return platform::WritePrivateProfileStringA(IniSection, key, "0", IniFileName);
}

} // namespace settings
