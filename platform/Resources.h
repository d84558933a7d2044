#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The bytes of a resource compiled into the executable, found by type ("WMF", "GIF", "LST",
// "HLP") and name without regard to case; none when there is no such resource. Resources are
// stored as :/res/<TYPE>/<NAME>.
std::optional<std::string_view> FindResource(const std::string& name, const std::string& type);

} // namespace platform
