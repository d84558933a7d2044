#include "app/StartUp.h"

#include "app/CommandLine.h"
#include "app/DaemonSwitches.h"
#include "app/PasswordChange.h"
#include "app/RunModes.h"
#include "app/Snapshot.h"
#include "platform/Application.h"
#include "platform/DisplayConnection.h"
#include "platform/Random.h"
#include "platform/Windows.h"
#include "settings/CodedValues.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace app {

namespace {

namespace Mode = settings::RunMode;

constexpr const char* usage = R"(Usage: mirovane [switch [window]]
Mirovane, a screen saver that you build without programming.

  (no switch)   open Quick Setup, the configuration window
  /C            open Quick Setup owned by the active window
  /S            run the screen saver on the whole screen
  /P window     draw the preview inside the X11 window with that decimal id (/L alike)
  /A window     have the system change the screen-saver password (MPR.DLL)
  -root         run the saver for the X screen-saver daemon: in the window named by
                $XSCREENSAVER_WINDOW, else on the root window; ends at SIGTERM
  -window-id N  run the saver inside the X11 window N (decimal, or hex after 0x)
  --snapshot OUT.png [--size WxH] [--screen K]
                write screen K (default 1) as a PNG, composed as the saver composes
                it from the current settings or screen design, at WxH pixels
                (default: the screen's size, or 1024x768 without a display);
                needs no display
  --help        show this text
  --version     show the version

Switches may start with / or - and ignore case; only their second character counts.

Environment:
  MIROVANE_WINDIR       folder of Mirovane.ini (default $XDG_CONFIG_HOME/mirovane)
  MIROVANE_SYSDIR       system directory (default <program folder>/../lib/mirovane)
  MIROVANE_DRIVES       drive letters to folders, e.g. C=/home/ann;D=/media/usb
                        (default C: = home folder, Z: = /)
  MIROVANE_REPORT_MODE  1: print the run mode the switches select and end
  XSCREENSAVER_WINDOW   the daemon's window for -root
)";

// A diagnostic for tests and scripts: shows what the switches selected without running it.
bool ReportMode()
{
    const char* report = std::getenv("MIROVANE_REPORT_MODE");
    if (!report || std::strcmp(report, "1") != 0)
        return false;
    std::printf("RunMode=%d ParentWindowHandle=%u StartupForegroundWindow=%s\n", RunMode(),
                ParentWindowHandle(), StartupForegroundWindow() ? "recorded" : "none");
    return true;
}

// Qt aborts when it cannot reach its display; one line says so instead. Only the X11 platform
// (Qt's default without a Wayland display) is checked: other platforms report for themselves.
bool DisplayMissing(const platform::TDisplayConnection& display)
{
    const char* platformName = std::getenv("QT_QPA_PLATFORM");
    if (platformName && *platformName && std::strncmp(platformName, "xcb", 3) != 0)
        return false;
    if (display.Open())
        return false;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (platformName && *platformName) || !wayland || !*wayland;
}

int CannotOpenDisplay()
{
    std::fputs("mirovane: cannot open the display\n", stderr);
    return 1;
}

// The saver draws every pixel itself: the desktop's colours and fonts are of no use to it, and a
// desktop theme plug-in (GTK's under GNOME) would take tens of milliseconds to start.
void LeaveDesktopThemeOut()
{
    QGuiApplication::setDesktopSettingsAware(false);
}

int RunDaemonSwitches(const DaemonSwitches& switches, int argc, char** argv)
{
    if (!switches.error.empty()) {
        std::fprintf(stderr, "mirovane: %s\n", switches.error.c_str());
        return 1;
    }
    // Held until the program ends, so that the server cannot reset before Qt connects.
    const platform::TDisplayConnection display;
    if (!display.Open())
        return CannotOpenDisplay();
    platform::Randomize();
    LeaveDesktopThemeOut();
    platform::TApplication application(argc, argv);
    QApplication::setApplicationName("Mirovane");
    return RunInDaemonWindow(switches.target);
}

// Qt creates no hidden owner window for the application, and a widget without a parent is a
// top-level window without an owner, so each mode's first window is its main window as it is.
void RunWindowedMode(int argc, char** argv)
{
    if (RunMode() == Mode::Saver || RunMode() == Mode::Preview)
        LeaveDesktopThemeOut();
    platform::TApplication application(argc, argv);
    switch (RunMode()) {
    case Mode::Configuration:
    case Mode::OwnedConfiguration:
        RunConfiguration(StartupForegroundWindow().value_or(0));
        break;
    case Mode::Saver:
        QApplication::setApplicationName("Mirovane");
        RunSaver();
        if (const auto previous = StartupForegroundWindow(); previous && *previous != 0)
            platform::SetForegroundWindow(*previous);
        break;
    case Mode::Preview:
        RunPreview(ParentWindowHandle());
        break;
    }
}

} // namespace

int StartUp(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty() && arguments[0] == "--help") {
        std::fputs(usage, stdout);
        return 0;
    }
    if (!arguments.empty() && arguments[0] == "--version") {
        std::printf("mirovane %s\n", MIROVANE_VERSION);
        return 0;
    }
    if (!arguments.empty() && arguments[0] == "--snapshot")
        return RunSnapshot(arguments, argc, argv);

    if (const DaemonSwitches daemon = ReadDaemonSwitches(arguments, std::getenv("XSCREENSAVER_WINDOW"));
        daemon.given)
        return RunDaemonSwitches(daemon, argc, argv);

    ReadCommandLine(arguments);
    if (ReportMode())
        return 0;
    platform::Randomize();

    // Doing nothing, the password change, and a preview without a window need no display at all.
    const int mode = RunMode();
    if (mode == Mode::Configuration || mode == Mode::OwnedConfiguration || mode == Mode::Saver ||
        (mode == Mode::Preview && ParentWindowHandle() != 0)) {
        // Held until the program ends, so that the server cannot reset before Qt connects.
        const platform::TDisplayConnection display;
        if (DisplayMissing(display))
            return CannotOpenDisplay();
        RecordStartupForegroundWindow();
        RunWindowedMode(argc, argv);
    } else if (mode == Mode::PasswordChange && ParentWindowHandle() != 0)
        ChangePassword(ParentWindowHandle());
    return 0;
}

} // namespace app
