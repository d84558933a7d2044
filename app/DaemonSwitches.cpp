/*
 * Recognises the X screen-saver daemon's "-root" and "-window-id" switches in the first argument
 * and turns them into a target window, or an error text when an id does not parse. "-root" takes
 * its id from the environment value passed in; when that is null or empty, the window stays 0, the
 * root window. "-window-id" takes the next argument. Any other first argument returns the switches
 * with given false.
 */
#include "app/DaemonSwitches.h"

#include <charconv>

namespace app {

namespace {

// A window id from 1 to 2^32 - 1; 0 when the text is none.
platform::WindowHandle ParseWindowId(const std::string& text)
{
    int base = 10;
    std::string_view digits = text;
    // "0x1a" is read in base 16 as 26, while "26" stays decimal.
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        base = 16;
        digits.remove_prefix(2);
    }
    platform::WindowHandle id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id, base);
    // A bare "0x" leaves no digits, and trailing text fails the end check; both give 0, as does
    // the text "0" itself, which the callers report as an error.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return 0;
    return id;
}

bool IsSwitch(const std::string& argument, const std::string& name)
{
    return argument == "-" + name || argument == "--" + name;
}

} // namespace

DaemonSwitches ReadDaemonSwitches(const std::vector<std::string>& arguments, const char* xscreensaverWindow)
{
    DaemonSwitches switches;
    if (arguments.empty())
        return switches;
    if (IsSwitch(arguments[0], "root")) {
        switches.given = true;
        if (xscreensaverWindow && *xscreensaverWindow) {
            switches.target.window = ParseWindowId(xscreensaverWindow);
            if (switches.target.window == 0)
                switches.error = std::string("XSCREENSAVER_WINDOW is not a window id: ") + xscreensaverWindow;
        }
    } else if (IsSwitch(arguments[0], "window-id")) {
        switches.given = true;
        // A missing value becomes empty text, which reads as 0 and so produces the error.
        const std::string id = arguments.size() > 1 ? arguments[1] : "";
        switches.target.window = ParseWindowId(id);
        if (switches.target.window == 0)
            switches.error = "-window-id needs a window id, not \"" + id + "\"";
    }
    return switches;
}

} // namespace app
