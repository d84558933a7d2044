/*
 * Implements the --snapshot mode. ReadSnapshotArguments checks the output path and the optional
 * --size and --screen pairs. RunSnapshot then builds a screen source from the stored settings,
 * advances it K screens and saves the composed image as a PNG. A display is tried only when no
 * size is given, to take the screen's size; without one, Qt runs offscreen at 1024x768. Failures
 * go to the standard error with exit code 2 for arguments or writing, and 1 for an image that
 * could not be made.
 */
#include "app/Snapshot.h"

#include "app/RunModes.h"
#include "platform/DisplayConnection.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "saver/ScreenSource.h"

#include <QApplication>
#include <QImage>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <optional>

namespace app {

namespace {

constexpr const char* SnapshotUsage = "Usage: mirovane --snapshot OUT.png [--size WxH] [--screen K]\n";
// Upper bound for each side given by --size.
constexpr int MaxSide = 16384;
// Upper bound for the number given by --screen.
constexpr int MaxScreen = 10000;
// Without a display, and so without a screen to take the size from.
constexpr int FallbackWidth = 1024;
constexpr int FallbackHeight = 768;

// A whole decimal number from 1 to `max`, nothing else.
std::optional<int> ReadCount(std::string_view text, int max)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a minus sign, which the range check then rejects; "+3", " 3" and "3.0"
    // fail because no plus or space is taken and the number must fill the text.
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > max)
        return std::nullopt;
    return value;
}

// The snapshot needs no display: Qt's own chatter about it would only be noise on the terminal.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Warnings, info and debug lines are dropped; only critical and fatal ones reach the standard
    // error.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "mirovane: %s\n", message.toLocal8Bit().constData());
}

int Fail(const std::string& message, int code)
{
    std::fprintf(stderr, "mirovane: %s\n", message.c_str());
    return code;
}

} // namespace

SnapshotRequest ReadSnapshotArguments(const std::vector<std::string>& arguments)
{
    SnapshotRequest request;
    // "--snapshot --size 10x10" counts as a missing file, not a file named "--size".
    if (arguments.size() < 2 || arguments[1].empty() || arguments[1].starts_with("--")) {
        request.error = "--snapshot needs the file to write";
        return request;
    }
    request.output = arguments[1];
    bool sizeGiven = false, screenGiven = false;
    // Options come in name and value pairs, hence the step of two.
    for (size_t i = 2; i < arguments.size(); i += 2) {
        const std::string& option = arguments[i];
        if (option != "--size" && option != "--screen") {
            request.error = "unknown option " + option;
            return request;
        }
        // given refers to the flag of whichever option this is, so a repeated --size fails even
        // with the same value.
        bool& given = option == "--size" ? sizeGiven : screenGiven;
        if (given) {
            request.error = option + " given twice";
            return request;
        }
        given = true;
        // A trailing option without a value, as in "--snapshot a.png --screen".
        if (i + 1 >= arguments.size()) {
            request.error = option + " needs a value";
            return request;
        }
        const std::string& value = arguments[i + 1];
        if (option == "--screen") {
            const auto screen = ReadCount(value, MaxScreen);
            if (!screen) {
                request.error =
                    "--screen takes a number from 1 to " + std::to_string(MaxScreen) + ", not " + value;
                return request;
            }
            request.screen = *screen;
            continue;
        }
        // "800x600" splits at the first x into 800 and 600. "800x" and "x600" leave an empty side,
        // and in "800x600x2" the height text "600x2" fails the end check.
        const size_t x = value.find_first_of("xX");
        const auto width =
            x == std::string::npos ? std::nullopt : ReadCount(std::string_view(value).substr(0, x), MaxSide);
        const auto height =
            x == std::string::npos ? std::nullopt : ReadCount(std::string_view(value).substr(x + 1), MaxSide);
        if (!width || !height) {
            request.error =
                "--size takes WIDTHxHEIGHT, each from 1 to " + std::to_string(MaxSide) + ", not " + value;
            return request;
        }
        // Both sides are set together, so the request has both or neither.
        request.width = width;
        request.height = height;
    }
    return request;
}

int RunSnapshot(const std::vector<std::string>& arguments, int argc, char** argv)
{
    const SnapshotRequest request = ReadSnapshotArguments(arguments);
    if (!request.error.empty()) {
        std::fputs(("mirovane: " + request.error + "\n").c_str(), stderr);
        std::fputs(SnapshotUsage, stderr);
        return 2;
    }
    // Composed off screen, so no display is needed; the screen's size, as the saver takes it,
    // needs one.
    // The check's connection stays open until Qt has its own, so that the server cannot reset.
    std::optional<platform::TDisplayConnection> display;
    // With --size given no display is tried, and the given size is used as it stands.
    if (!request.width)
        display.emplace();
    // When the display cannot be opened, the platform variable is set before the application
    // object is built, so Qt starts offscreen.
    const bool screenSize = display && display->Open();
    if (!screenSize)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietQtMessages);
    QApplication application(argc, argv);
    // The screen's size replaces the fallback only when a display answered; with no --size and no
    // display the snapshot is 1024x768.
    int width = request.width.value_or(FallbackWidth);
    int height = request.height.value_or(FallbackHeight);
    if (screenSize) {
        width = platform::ScreenSize().width();
        height = platform::ScreenSize().height();
    }
    platform::Randomize();
    // A built-in picture that cannot be found is reported as the saver would, without a window.
    platform::ScopedMessageHandler messages([](const platform::MessageRequest& message) {
        std::fprintf(stderr, "mirovane: %s\n", message.text.c_str());
        // Each message is answered Ok, so composing goes on past it.
        return platform::MessageAnswer::Ok;
    });

    // Never set to true here, so the source always composes to the end.
    const std::atomic<bool> stopRequested{false};
    saver::TScreenSource source(StoredSettings(), width, height, false, nullptr, stopRequested);
    // screen defaults to 1, so at least one screen is prepared; "--screen 3" prepares three and
    // keeps the third.
    for (int screen = 0; screen < request.screen; ++screen)
        source.PrepareNextScreen();
    const QImage& composed = source.ComposedBitmap().Image();
    // A null image means the bitmap for that size could not be made; this is exit code 1.
    if (composed.isNull())
        return Fail(
            "not enough memory for a screen of " + std::to_string(width) + "x" + std::to_string(height), 1);
    // A failed write shares exit code 2 with bad arguments.
    if (!composed.save(QString::fromStdString(request.output), "PNG"))
        return Fail("cannot write " + request.output, 2);
    return 0;
}

} // namespace app
