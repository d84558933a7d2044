#include "platform/DynamicLibrary.h"

#include "platform/Directories.h"

#include <dlfcn.h>

namespace platform {

LibraryHandle LoadLibrary(const std::string& path)
{
    // A name without a folder would make dlopen search the system's library path; only the file
    // that the caller names may load.
    if (path.find('/') == std::string::npos)
        return nullptr;
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

LibraryHandle LoadSystemLibrary(const std::string& fileName)
{
    return dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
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

bool CallSystemExport(const std::string& file, const std::string& name,
                      const std::function<void(void*)>& call)
{
    std::string folder = SystemDirectory();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const LibraryHandle library = LoadLibrary(folder + file);
    void* proc = GetProcAddress(library, name);
    if (proc)
        call(proc);
    FreeLibrary(library);
    return proc != nullptr;
}

} // namespace platform
