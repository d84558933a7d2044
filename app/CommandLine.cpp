/*
 * Parses the saver's switches into three values kept at file scope: the run mode, the parent
 * window and the optional start-up foreground window. The accessors below only read them back, so
 * ReadCommandLine must run first. For /C, /S and unrecognised switches it sets the foreground
 * window to 0. RecordStartupForegroundWindow later replaces that 0 with the active window, but
 * only where a value was set. /P, /L and /A without a second argument leave the mode at Nothing.
 */
#include "app/CommandLine.h"

#include "settings/CodedValues.h"

#include <cctype>
#include <charconv>
#include <cstdint>

namespace app {

namespace {

namespace Mode = settings::RunMode;

// Stays Mode::Nothing unless a switch selects a mode, as for "/P" given without a window.
int runMode = Mode::Nothing;
platform::WindowHandle parentWindowHandle = 0;
// Empty means the foreground window is not wanted; a value, at first 0, marks it to be recorded.
std::optional<platform::WindowHandle> startupForegroundWindow;

// A signed decimal integer that fits 32 bits; 0 when the text is not one or is negative.
platform::WindowHandle ParseWindowHandle(const std::string& text)
{
    const char* first = text.data();
    const char* const last = first + text.size();
    // from_chars takes a minus sign only.
    if (first != last && *first == '+' && first + 1 != last &&
        std::isdigit(static_cast<unsigned char>(first[1])))
        ++first;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // "+42" gives 42. "-5" parses but is negative, "12ab" stops before the end, "3000000000"
    // overflows, and a lone "+" or "+-1" keeps its plus, so from_chars fails; each of these gives
    // 0.
    if (error != std::errc() || end != last || value < 0)
        return 0;
    return static_cast<platform::WindowHandle>(value);
}

} // namespace

void ReadCommandLine(const std::vector<std::string>& arguments)
{
    // With no switch the configuration window has no owner, and the foreground window stays empty.
    if (arguments.empty()) {
        runMode = Mode::Configuration;
        return;
    }
    const std::string& first = arguments[0];
    // A first argument of one character has no switch letter and counts as an unknown switch.
    const char letter =
        first.size() >= 2 ? static_cast<char>(std::toupper(static_cast<unsigned char>(first[1]))) : 0;
    // Only the presence of a second argument is checked; any later arguments are ignored.
    const bool hasHandle = arguments.size() >= 2;
    switch (letter) {
    case 'C':
        runMode = Mode::OwnedConfiguration;
        startupForegroundWindow = 0;
        break;
    case 'S':
        runMode = Mode::Saver;
        startupForegroundWindow = 0;
        break;
    case 'P':
    case 'L':
        if (hasHandle) {
            runMode = Mode::Preview;
            // The mode changes even when the window text reads as 0.
            parentWindowHandle = ParseWindowHandle(arguments[1]);
        }
        break;
    case 'A':
        if (hasHandle) {
            runMode = Mode::PasswordChange;
            parentWindowHandle = ParseWindowHandle(arguments[1]);
        }
        break;
    default:
        startupForegroundWindow = 0;
        break;
    }
}

void RecordStartupForegroundWindow()
{
    // Only a value set by ReadCommandLine is replaced, so the other switches keep none.
    if (startupForegroundWindow)
        startupForegroundWindow = platform::GetForegroundWindow();
}

int RunMode()
{
    return runMode;
}

platform::WindowHandle ParentWindowHandle()
{
    return parentWindowHandle;
}

std::optional<platform::WindowHandle> StartupForegroundWindow()
{
    return startupForegroundWindow;
}

} // namespace app
