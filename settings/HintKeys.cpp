#include "settings/HintKeys.h"

#include "platform/Profile.h"
#include "settings/Decimal.h"
#include "settings/ScrnSavSettings.h"

#include <array>
#include <cstring>
#include <limits>

namespace settings {

bool HintEnabled(const std::string& key)
{
    std::array<char, 301> value{};
    platform::GetPrivateProfileStringA(IniSection, key, "1", value.data(), value.size(), IniFileName);
    const auto number =
        ParseDecimal(std::string_view(value.data(), strnlen(value.data(), value.size())),
                     std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return (number.value_or(1) & 0xFF) != 0;
}

bool DisableHint(const std::string& key)
{
    return platform::WritePrivateProfileStringA(IniSection, key, "0", IniFileName);
}

} // namespace settings
