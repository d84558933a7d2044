#pragma once

#include <functional>
#include <string>

namespace platform {

using LibraryHandle = void*;

// dlopen of a host path; null when it cannot be loaded or is a bare name, which is never looked
// up on the library search path.
LibraryHandle LoadLibrary(const std::string& path);
// dlopen of a library of the system by its file name, found where the dynamic linker finds the
// program's own libraries; for names fixed in the program, never for names from outside.
LibraryHandle LoadSystemLibrary(const std::string& fileName);

void* GetProcAddress(LibraryHandle library, const std::string& name);
void FreeLibrary(LibraryHandle library);

// Loads `file` of the system directory, hands its export `name` to `call` and frees the library
// again. False, without a call, when the library or the export is missing.
bool CallSystemExport(const std::string& file, const std::string& name,
                      const std::function<void(void*)>& call);

} // namespace platform
