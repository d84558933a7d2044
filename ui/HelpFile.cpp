#include "ui/HelpFile.h"

#include "platform/AtomicFile.h"
#include "platform/Directories.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "ui/FrmHelpViewer.h"

#include <cerrno>
#include <filesystem>

namespace ui {

namespace {

void HelpFailure(const char* text)
{
    platform::ShowMessage({text, "Mirovane", platform::MessageIcon::None, platform::MessageButtons::Ok});
}

// The file is written in one step: a failed write leaves no partial help behind, which a later
// request would otherwise open as it is.
bool WriteHelpFile(const std::string& path)
{
    const auto help = platform::FindResource("helpFile", "HLP");
    if (!help) {
        HelpFailure("Help file could not be found.");
        return false;
    }
    const std::error_code error = platform::ReplaceFileContents(path, *help);
    if (!error)
        return true;
    // A full or failing disk stops the writing; anything else, such as a folder that cannot be
    // written, stops the creation.
    const int code = error.value();
    const bool writing = code == ENOSPC || code == EFBIG || code == EDQUOT || code == EIO;
    HelpFailure(writing ? "Could not save help file to disk." : "Could not create help file.");
    return false;
}

} // namespace

std::string HelpFilePath()
{
    return (std::filesystem::path(platform::WindowsHostDirectory()) / "Mirovane.hlp").string();
}

void ShowHelpFile()
{
    const std::string path = HelpFilePath();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) && !WriteHelpFile(path))
        return;
    TfrmHelpViewer::ShowContext(path, 1);
}

} // namespace ui
