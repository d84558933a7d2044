#pragma once

#include "settings/ScrnSavSettings.h"
#include "tests/common/RunningProgram.h"
#include "tests/common/TempDir.h"
#include "tests/common/XServer.h"

#include <QImage>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct _XDisplay;

namespace test {

using namespace std::chrono_literals;

// A place in a window, in the pixels xdotool takes.
struct Place {
    const char* x;
    const char* y;
};

// A private X server without a window manager, a Windows directory of its own and the
// environment that makes the program use both, for one test.
class SaverSession {
public:
    explicit SaverSession(const XServerOptions& options = {});
    ~SaverSession();

    bool running() const { return server_.running(); }
    // The server, standing in for the window manager's part in focus changes.
    XServer& server() { return server_; }
    _XDisplay* display() const { return display_; }
    const TempDir& windowsDir() const { return windowsDir_; }

    // Writes Mirovane.ini.
    void WriteSettings(const settings::TScrnSavSettings& settings) const;

    // Runs xdotool with `arguments` on the server and waits for it.
    void Xdotool(const std::vector<std::string>& arguments) const;
    // Clicks `place` in the first shown window whose title matches the pattern `title`, waiting
    // for one to show.
    void Click(const std::string& title, Place place) const;

    // The picture of `window` (the root window when 0) as the server shows it, in any depth.
    QImage Screenshot(unsigned long window = 0) const;

    // Whether a viewable top-level window covers the whole screen.
    bool FullScreenWindowShown() const;
    // The viewable top-level window of that title; 0 when none shows.
    unsigned long ShownWindow(const std::string& title) const;
    // The window that `window` is transient for; 0 when none.
    unsigned long TransientFor(unsigned long window) const;

    // A mapped top-level window of the given size and colour at (x, y), made by the test.
    unsigned long CreateWindow(int x, int y, int width, int height, unsigned long pixel) const;

private:
    std::vector<unsigned long> ViewableTopLevels() const;

    XServer server_;
    ScopedWindowsDir windowsDir_;
    // The single-instance marker of its own, so that tests running side by side never meet.
    TempDir runtimeDir_;
    ScopedEnv runtime_env_{"XDG_RUNTIME_DIR", runtimeDir_.path().string()};
    std::unique_ptr<ScopedEnv> display_env_;
    ScopedEnv platform_env_{"QT_QPA_PLATFORM", "xcb"};
    // The program's own leak report knows the system libraries' lasting allocations.
    ScopedEnv leaks_env_{"LSAN_OPTIONS", "suppressions=" MIROVANE_SOURCE_DIR "/tests/lsan.supp"};
    _XDisplay* display_ = nullptr;
};

// Waits up to `timeout` for `condition`; true when it held.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// Settings of a screen that tests can check by pixels: a green solid background, a blue 100 x 80
// bitmap centred, the top message "HHHH" in large red letters; transitions off and a long hold.
settings::TScrnSavSettings CheckableScreen(const TempDir& folder);

// Whether `image` shows that screen whole at its own size: background at the corners, the whole
// picture in the middle and red letters in the top band.
bool ShowsCheckableScreen(const QImage& image);

// Counts the pixels of one colour (0xRRGGBB) in `area`.
int CountPixels(const QImage& image, const QRect& area, QRgb color);

// Whether two pictures of one size are alike but for the edges of letters, which the display's
// font settings may smooth another way, a text caret or a focus frame: 99 of 100 pixels alike.
bool Resembles(const QImage& picture, const QImage& other);

} // namespace test
