#include "app/RunModes.h"

#include "app/FirstFrameReport.h"
#include "designer/FrmDesigner.h"
#include "platform/ForeignWindow.h"
#include "platform/TerminationSignals.h"
#include "saver/FrmFullScreen.h"
#include "saver/Preview.h"
#include "sound/FrmMID.h"
#include "ui/ConfigurationObjects.h"
#include "ui/FrmConfig.h"

#include <QApplication>
#include <cstdio>

namespace app {

settings::TScrnSavSettings StoredSettings()
{
    settings::TScrnSavSettings settings;
    settings.Read();
    return settings;
}

void RunSaver()
{
    // The running saver shows no message for a sound that fails: an error line says it.
    sound::TfrmMID frmMID;
    frmMID.ShowErrors = false;
    // Declared after the media-player window, so that its end sequence runs while that exists.
    saver::TfrmFullScreen frmFullScreen(StoredSettings(), &frmMID);
    if (frmFullScreen.AnotherSaverRuns())
        return;
    platform::QuitOnTerminationSignals();
    const TFirstFrameReport firstFrameReport;
    frmFullScreen.show();
    QApplication::exec();
    // After a termination signal the window is still open; its end sequence runs while the
    // media-player window still exists.
    frmFullScreen.close();
}

void RunConfiguration(platform::WindowHandle owner)
{
    ui::TConfigurationObjects objects;
    designer::TfrmDesigner* frmDesigner = nullptr;
    ui::TfrmConfig frmConfig(
        objects, [&frmDesigner](ui::DesignerExchange& exchange) { frmDesigner->ShowModal(exchange); }, owner);
    // Created once, over the window whose Designer button shows it.
    designer::TfrmDesigner designerWindow(objects, &frmConfig);
    frmDesigner = &designerWindow;
    frmConfig.exec();
}

void RunPreview(platform::WindowHandle parent)
{
    platform::QuitOnTerminationSignals();
    saver::RunPreview(parent, StoredSettings());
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
    saver::RunInWindow(*window, StoredSettings(), &frmMID);
    return 0;
}

} // namespace app
