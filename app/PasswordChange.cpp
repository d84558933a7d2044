/*
 * Looks up the password-change export and calls it with provider "SCRSAVE", the owner window and
 * both reserved values 0; its result is dropped.
 */
#include "app/PasswordChange.h"

#include "platform/DynamicLibrary.h"

namespace app {

void ChangePassword(platform::WindowHandle owner)
{
    platform::CallSystemExport("MPR.DLL", "PwdChangePasswordA", [owner](void* proc) {
        reinterpret_cast<PwdChangePasswordProc>(proc)("SCRSAVE", owner, 0, 0);
    });
}

} // namespace app
