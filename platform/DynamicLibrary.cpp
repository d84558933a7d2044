#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

namespace platform {

LibraryHandle LoadLibrary(const std::string& path)
{
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* GetProcAddress(LibraryHandle library, const std::string& name)
{
    return library ? dlsym(library, name.c_str()) : nullptr;
}

void FreeLibrary(LibraryHandle library)
{
    if (library)
        dlclose(library);
}

} // namespace platform
