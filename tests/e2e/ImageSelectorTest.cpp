#include "platform/DriveTable.h"
#include "tests/e2e/SaverSession.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace std::chrono_literals;

std::string Contents(const std::filesystem::path& file)
{
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// The image selector of the window gallery on a bare X server, handed its sample folder of two
// pictures: a person switches to a single picture, clicks the second file, sees it in the
// preview and confirms with Enter; the selector hands back the file's Windows-form path.
TEST(ImageSelector, PicksAFileOfARealFolderByMouseAndKeys)
{
    test::SaverSession session;
    if (!session.running())
        GTEST_SKIP() << "Xvfb is not available";
    const std::filesystem::path output = session.windowsDir() / "exchange.txt";
    test::RunningProgram selector(
        "sh", {"-c", std::string("exec \"$0\" TfrmImageLoad >\"$1\""), MIROVANE_GALLERY, output.string()});
    // Places in the window at the default size: "Select a single image", then the second entry of
    // the file list (the gallery's "beach.bmp" and "sunset.bmp").
    session.Xdotool({"search", "--sync", "--onlyvisible", "--name", "Image or Directory Selector",
                     "mousemove", "--window", "%1", "300", "74", "click", "1", "mousemove", "--window", "%1",
                     "60", "296", "click", "1"});
    // The sample picture is dark red, 120 x 90: drawn at its own size in the 145 x 129 preview box.
    EXPECT_TRUE(test::WaitUntil(
        [&] {
            const QImage screen = session.Screenshot();
            return test::CountPixels(screen, screen.rect(), 0x800000) > 120 * 80;
        },
        10s))
        << "the clicked picture never showed in the preview";
    session.Xdotool({"key", "Return"});
    ASSERT_EQ(selector.waitExit(10s), 0);
    const std::string sunset =
        platform::ToWindowsPath((session.windowsDir() / "My Documents" / "sunset.bmp").string())
            .value_or("?");
    EXPECT_NE(Contents(output).find("\nTfrmImageLoad OK: " + sunset + ", source mode 1, order 0\n"),
              std::string::npos)
        << Contents(output);
}

} // namespace
