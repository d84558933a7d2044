#include "app/RunModes.h"

#include "platform/ForeignWindow.h"
#include "platform/TerminationSignals.h"
#include "saver/FrmFullScreen.h"
#include "saver/Preview.h"
#include "sound/FrmMID.h"

#include <QApplication>
#include <cstdio>

namespace app {

void RunSaver()
{
    saver::TfrmFullScreen frmFullScreen;
    if (frmFullScreen.AnotherSaverRuns())
        return;
    sound::TfrmMID frmMID;
    platform::QuitOnTerminationSignals();
    frmFullScreen.show();
    QApplication::exec();
    // After a termination signal the window is still open; its end sequence runs while the
    // media-player window still exists.
    frmFullScreen.close();
}

void RunConfiguration([[maybe_unused]] platform::WindowHandle owner) {}

void RunPreview(platform::WindowHandle parent)
{
    platform::QuitOnTerminationSignals();
    saver::RunPreview(parent);
}

int RunInDaemonWindow(const DaemonTarget& target)
{
    const auto window = target.window != 0 ? platform::TForeignWindow::Attach(target.window)
                                           : platform::TForeignWindow::AttachRoot();
    if (!window) {
        std::fprintf(stderr, "mirovane: there is no window %u\n", target.window);
        return 1;
    }
    sound::TfrmMID frmMID;
    frmMID.ShowErrors = false;
    platform::QuitOnTerminationSignals();
    saver::RunInWindow(*window, &frmMID);
    return 0;
}

} // namespace app
