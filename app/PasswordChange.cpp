#include "app/PasswordChange.h"

#include "platform/Directories.h"
#include "platform/DynamicLibrary.h"

#include <string>

namespace app {

void ChangePassword(platform::WindowHandle owner)
{
    std::string folder = platform::SystemDirectory();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const platform::LibraryHandle library = platform::LoadLibrary(folder + "MPR.DLL");
    if (!library)
        return;
    if (const auto change =
            reinterpret_cast<PwdChangePasswordProc>(platform::GetProcAddress(library, "PwdChangePasswordA")))
        change("SCRSAVE", owner, 0, 0);
    platform::FreeLibrary(library);
}

} // namespace app
