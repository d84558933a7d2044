/*
 * Runs a callback and turns any std::exception it throws into an error message box, returning
 * false.
 */
#include "platform/Application.h"

#include "platform/MessageBox.h"

#include <exception>

namespace platform {

bool DeliverReportingErrors(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (const std::exception& error) {
        ShowMessage({error.what(), "Mirovane", MessageIcon::Error, MessageButtons::Ok});
    }
    return false;
}

} // namespace platform
