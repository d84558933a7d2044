#include "app/RunModes.h"

namespace app {

// These modes have no windows yet, so each ends at once.

void RunSaver() {}

void RunConfiguration([[maybe_unused]] platform::WindowHandle owner) {}

void RunPreview([[maybe_unused]] platform::WindowHandle parent) {}

} // namespace app
