/*
 * Checks the saver's preview and screen-saver-daemon modes on a bare X server: what they draw into
 * a handed window, how they pass on input and how they end. Each fixture test first writes the
 * checkable screen's settings, then makes parent windows through the session's own connection and
 * starts the program with that window's handle. It waits until a screenshot of the window shows
 * the green screen with the blue picture in its middle, and then inspects the child windows with
 * XQueryTree. The error cases run the program to completion and compare its exit code and standard
 * error text exactly.
 */
#include "tests/e2e/SaverSession.h"

#include "tests/app/RunProgram.h"

#include <gtest/gtest.h>
// After gtest, whose names Xlib's macros would otherwise replace.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;
using test::RunningProgram;
using test::SaverSession;

constexpr QRgb Green = 0x00FF00;
constexpr QRgb Blue = 0x0000FF;
// A function-like Xlib macro has the same name, but it is not expanded here because no parenthesis
// follows.
constexpr unsigned long WhitePixel = 0xFFFFFF;

// A snapshot of one child as it was when the tree was queried; later changes to the window are not
// seen.
struct ChildWindow {
    Window id = 0;
    XWindowAttributes attributes{};
    std::string name;
    std::string windowClass;
};

// The child windows that the program made inside `parent`.
std::vector<ChildWindow> Children(Display* display, Window parent)
{
    // XQueryTree fills `root` and the parent, and neither is used; a failed query gives an empty
    // result.
    Window root = 0, ignored = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<ChildWindow> result;
    if (!XQueryTree(display, parent, &root, &ignored, &children, &count))
        return result;
    for (unsigned i = 0; i < count; ++i) {
        ChildWindow child;
        child.id = children[i];
        // If this call fails, `attributes` keeps its zero initialisation.
        XGetWindowAttributes(display, child.id, &child.attributes);
        char* name = nullptr;
        if (XFetchName(display, child.id, &name) && name) {
            child.name = name;
            XFree(name);
        }
        // res_name and res_class are both allocated by Xlib, so each is freed once the class is
        // copied.
        XClassHint hint{};
        if (XGetClassHint(display, child.id, &hint)) {
            child.windowClass = hint.res_class;
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        result.push_back(child);
    }
    // `children` can be null when the window has no children.
    if (children)
        XFree(children);
    return result;
}

class Preview : public testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP inside SetUp skips the test body as well.
        if (!session.running())
            GTEST_SKIP() << "Xvfb is not available";
        session.WriteSettings(test::CheckableScreen(session.windowsDir()));
    }

    // The miniature: the green screen with the blue picture scaled into the middle.
    bool ShowsMiniature(unsigned long window)
    {
        // A null image, which happens when the window cannot be read, counts as not showing.
        const QImage image = session.Screenshot(window);
        return !image.isNull() && (image.pixel(2, 2) & 0xFFFFFF) == Green &&
               (image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF) == Blue;
    }

    SaverSession session;
};

TEST_F(Preview, DrawsTheMiniatureInAChildWindowThatTakesNoInput)
{
    Display* display = session.display();
    // The centre of this 152 x 112 window at 200,150 is 276,206, where the click below lands.
    const Window parent = session.CreateWindow(200, 150, 152, 112, WhitePixel);
    // A click on the child reaches this selection only if it propagates upward, which needs the
    // child not to select ButtonPress itself.
    XSelectInput(display, parent, ButtonPressMask);
    // XSync makes sure the window and its event mask exist on the server before the program gets
    // the handle.
    XSync(display, False);
    RunningProgram preview({"/p", std::to_string(parent)});

    ASSERT_TRUE(test::WaitUntil([&] { return ShowsMiniature(parent); }, 10s));
    const auto children = Children(display, parent);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].windowClass, "Corvid2ScreenSaverPreview");
    EXPECT_EQ(children[0].name, "GlowSaver");
    EXPECT_EQ(QRect(children[0].attributes.x, children[0].attributes.y, children[0].attributes.width,
                    children[0].attributes.height),
              QRect(0, 0, 152, 112));
    // The whole 640 x 480 screen scaled down: the 100 x 80 picture becomes about 24 x 19.
    const QImage image = session.Screenshot(parent);
    // Scaled by 152/640 and 112/480, the 100 x 80 picture becomes 23.75 x 18.7, about 444 pixels.
    // The bounds of 300 and 644 leave room for rounding at the edges.
    const int blue = test::CountPixels(image, image.rect(), Blue);
    EXPECT_GT(blue, 20 * 15);
    EXPECT_LT(blue, 28 * 23);

    // A click on the miniature reaches the parent.
    session.Xdotool({"mousemove", "276", "206"});
    session.Xdotool({"click", "1"});
    EXPECT_TRUE(test::WaitUntil(
        [&] {
            XEvent event;
            // XCheckTypedWindowEvent does not block and removes the matching event, so each poll
            // looks at new events only.
            return XCheckTypedWindowEvent(display, parent, ButtonPress, &event) == True;
        },
        2s));
    // The click must be passed on without ending the preview.
    EXPECT_TRUE(preview.running());

    // The preview is expected to notice that its parent is gone and exit within a second.
    XDestroyWindow(display, parent);
    XSync(display, False);
    EXPECT_EQ(preview.waitExit(1s), 0) << "the program ends with the window";
}

TEST_F(Preview, ClosingTheChildEndsTheProgram)
{
    Display* display = session.display();
    const Window parent = session.CreateWindow(0, 0, 152, 112, WhitePixel);
    RunningProgram preview({"/L", std::to_string(parent)});
    ASSERT_TRUE(test::WaitUntil([&] { return Children(display, parent).size() == 1; }, 10s));
    // Closing the child window, not the parent, is what has to end the /L run.
    session.Xdotool({"windowclose", std::to_string(Children(display, parent)[0].id)});
    EXPECT_EQ(preview.waitExit(1s), 0);
}

TEST_F(Preview, AHandleThatNamesNoWindowEndsAtOnce)
{
    // The test takes 12345 to name no window on this fresh server.
    RunningProgram preview({"/p", "12345"});
    EXPECT_EQ(preview.waitExit(3s), 0);
    // No green anywhere on the root window shows that nothing was drawn before the program ended.
    EXPECT_EQ(test::CountPixels(session.Screenshot(), QRect(0, 0, 640, 480), Green), 0)
        << "nothing was drawn";
}

TEST_F(Preview, DaemonWindowsGetTheSaverAtTheirFullSize)
{
    Display* display = session.display();
    {
        const Window window = session.CreateWindow(100, 100, 320, 240, WhitePixel);
        RunningProgram hack({"-window-id", std::to_string(window)});
        ASSERT_TRUE(test::WaitUntil([&] { return ShowsMiniature(window); }, 10s));
        XDestroyWindow(display, window);
        XSync(display, False);
        EXPECT_EQ(hack.waitExit(1s), 0);
    }
    {
        const Window window = session.CreateWindow(10, 10, 200, 100, WhitePixel);
        char hex[32];
        // The daemon variable is given in hexadecimal "0x..." form.
        std::snprintf(hex, sizeof hex, "0x%lx", window);
        test::ScopedEnv daemonWindow("XSCREENSAVER_WINDOW", hex);
        RunningProgram hack({"-root"});
        ASSERT_TRUE(test::WaitUntil([&] { return ShowsMiniature(window); }, 10s));
        // In daemon mode the program does not end on its own, so SIGTERM is used, and a clean end
        // must give exit code 0.
        kill(hack.pid(), SIGTERM);
        EXPECT_EQ(hack.waitExit(1s), 0);
        XDestroyWindow(display, window);
    }
    // With neither a window id nor the daemon variable, -root draws on the root window itself.
    RunningProgram hack({"-root"});
    ASSERT_TRUE(test::WaitUntil([&] { return test::ShowsCheckableScreen(session.Screenshot()); }, 10s))
        << "full size on the root window";
    // Exactly 100 x 80 blue pixels means the picture is at its natural size, not scaled as in the
    // miniatures.
    EXPECT_EQ(test::CountPixels(session.Screenshot(), QRect(0, 0, 640, 480), Blue), 100 * 80);
    kill(hack.pid(), SIGTERM);
    EXPECT_EQ(hack.waitExit(1s), 0);
}

TEST_F(Preview, DaemonSwitchesReportWindowsThatAreNone)
{
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> daemonWindow;
        std::string error;
    };
    // 0x3039 is 12345 in hexadecimal, so the daemon variable reaches the same error as the decimal
    // handle. A "--window-id" with no value is reported as an empty id.
    const Case cases[] = {
        {{"-window-id", "12345"}, std::nullopt, "mirovane: there is no window 12345\n"},
        {{"-window-id", "0x"}, std::nullopt, "mirovane: -window-id needs a window id, not \"0x\"\n"},
        {{"--window-id"}, std::nullopt, "mirovane: -window-id needs a window id, not \"\"\n"},
        {{"-root"}, "junk", "mirovane: XSCREENSAVER_WINDOW is not a window id: junk\n"},
        {{"-root"}, "0x3039", "mirovane: there is no window 12345\n"},
    };
    for (const Case& c : cases) {
        // Each case pairs XSCREENSAVER_WINDOW with an optional value; the first three cases give
        // none.
        const auto result = test::RunProgram(c.arguments, {{"XSCREENSAVER_WINDOW", c.daemonWindow}});
        EXPECT_EQ(result.exitCode, 1) << c.arguments[0];
        EXPECT_EQ(result.err, c.error) << c.arguments[0];
    }
}

TEST(NoDisplay, WindowedModesSayTheyCannotOpenTheDisplay)
{
    const std::vector<std::vector<std::string>> cases = {
        {"/S"}, {"/p", "1234"}, {"-root"}, {"-window-id", "77"}};
    for (const auto& arguments : cases) {
        const auto result = test::RunProgram(arguments, {{"DISPLAY", std::nullopt},
                                                         {"WAYLAND_DISPLAY", std::nullopt},
                                                         {"QT_QPA_PLATFORM", std::nullopt}});
        EXPECT_EQ(result.exitCode, 1) << arguments[0];
        EXPECT_EQ(result.err, "mirovane: cannot open the display\n") << arguments[0];
    }
    // A malformed window id is reported instead of the display error, even with DISPLAY unset.
    const auto bad = test::RunProgram({"-window-id", "zz"}, {{"DISPLAY", std::nullopt}});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, "mirovane: -window-id needs a window id, not \"zz\"\n");
}

} // namespace
