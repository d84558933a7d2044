#pragma once

#include <string>

namespace platform {

using LibraryHandle = void*;

// dlopen of a host path; null when it cannot be loaded or is a bare name, which is never looked
// up on the library search path.
LibraryHandle LoadLibrary(const std::string& path);
void* GetProcAddress(LibraryHandle library, const std::string& name);
void FreeLibrary(LibraryHandle library);

} // namespace platform
