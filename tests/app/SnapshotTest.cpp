/*
 * Runs the built program in its --snapshot mode and checks pixels of the PNG it writes. Each test
 * writes its settings into a Windows directory of its own and creates pictures in a temporary
 * folder that MIROVANE_DRIVES maps to drive C:. The program runs without DISPLAY or
 * WAYLAND_DISPLAY, and Take reads the image back for the checks.
 */
#include "designer/document/ScreenRec.h"
#include "settings/ScrnSavSettings.h"
#include "tests/app/RunProgram.h"
#include "tests/common/TempDir.h"
#include "tests/common/XServer.h"
#include "tests/imaging/ImageFixtures.h"

#include <QImage>
#include <fstream>
#include <gtest/gtest.h>

using settings::TScrnSavSettings;

namespace {

constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Green = 0xFF00FF00;
constexpr QRgb Yellow = 0xFFFFFF00;

// Snapshots of settings in a Windows directory of their own, with drive C: in a folder of its
// own and no display.
class Snapshot : public testing::Test {
protected:
    // drive_ is declared before drives_, so it already exists when its path goes into the
    // variable; reordering the members would break this.
    Snapshot() : drives_("MIROVANE_DRIVES", "C=" + drive_.path().string()) {}

    // Settings with a blue background, no image, no messages.
    static TScrnSavSettings BlueScreen()
    {
        // Starts from what Read loads, so the settings not overridden here keep those values.
        TScrnSavSettings s;
        s.Read();
        s.BackgroundFileType = 2;
        s.BackgroundColor = "16711680";
        s.RandomiseBackgrounds = 0;
        s.FileType = 0;
        s.TopMessage.clear();
        s.BottomMessage.clear();
        return s;
    }

    std::string WriteBmp(const std::string& name, int width, int height, QRgb rgb)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(rgb);
        image.save(QString::fromStdString((drive_ / name).string()), "BMP");
        // Returns the drive C: form of the name: "pics/b.bmp" gives C:\pics\b.bmp.
        return "C:\\" + QString::fromStdString(name).replace('/', '\\').toStdString();
    }

    void MakeFolder(const std::string& name) { std::filesystem::create_directories(drive_ / name); }

    test::ProgramResult Run(std::vector<std::string> arguments)
    {
        // The output path goes first, right after --snapshot and ahead of the test's own
        // arguments.
        arguments.insert(arguments.begin(), {"--snapshot", Output()});
        return test::RunProgram(arguments, {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
    }

    // The snapshot of `settings`, written by the program.
    QImage Take(const TScrnSavSettings& settings, std::vector<std::string> arguments = {"--size", "800x600"})
    {
        // EXPECT rather than ASSERT, so a failed run still returns the image read back, which is
        // null when none was written.
        EXPECT_TRUE(settings.Write());
        const auto result = Run(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out + result.err, "");
        // Converted to RGB32 so that pixel() returns opaque values that compare with the colour
        // constants.
        return QImage(QString::fromStdString(Output())).convertToFormat(QImage::Format_RGB32);
    }

    std::string Output() const { return (windowsDir_ / "shot.png").string(); }

    // The bounding box of the pixels of one colour inside `area`.
    static QRect Extent(const QImage& image, QRgb colour, const QRect& area)
    {
        // Grows by 1x1 rectangles and stays empty when no pixel matches; both the right and bottom
        // edges of `area` are included.
        QRect box;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixel(x, y) == colour)
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    test::ScopedWindowsDir windowsDir_;
    test::TempDir drive_;

private:
    test::ScopedEnv drives_;
};

TEST_F(Snapshot, BackgroundImageAndMessagesWhereTheSaverPutsThem)
{
    auto s = BlueScreen();
    s.FileType = 6;
    s.MainImageName = WriteBmp("pic.bmp", 300, 200, Red);
    s.MainSingleFileOrDirectory = 1;
    s.TopMessage = "TOP";
    s.BottomMessage = "BOTTOM";
    // Centring 300x200 in 800x600 puts the picture at (800-300)/2 = 250 and (600-200)/2 = 200.
    const QImage shot = Take(s);
    ASSERT_EQ(shot.size(), QSize(800, 600));

    // The natural-size picture is centred; the background shows around it.
    EXPECT_EQ(Extent(shot, Red, shot.rect()), QRect(250, 200, 300, 200));
    // These points lie just outside the picture: x 249 is one column to its left and y 150 is
    // above it.
    for (QPoint p : {QPoint(0, 300), QPoint(799, 300), QPoint(400, 150), QPoint(249, 300)})
        EXPECT_EQ(shot.pixel(p), Blue) << p.x() << ", " << p.y();

    // Yellow top and green bottom messages, centred, inside the margin of 20 pixels.
    const QRect top = Extent(shot, Yellow, QRect(0, 0, 800, 120));
    // The search areas are the top and bottom 120 rows; a bottom at or above 580 leaves 20 pixels
    // below the green text.
    const QRect bottom = Extent(shot, Green, QRect(0, 480, 800, 120));
    ASSERT_FALSE(top.isEmpty());
    ASSERT_FALSE(bottom.isEmpty());
    EXPECT_NEAR(top.center().x(), 400, 3);
    EXPECT_NEAR(bottom.center().x(), 400, 3);
    EXPECT_LT(top.bottom(), 80);
    EXPECT_GT(bottom.top(), 520);
    EXPECT_LE(bottom.bottom(), 580);
}

// The program does not link libheif: it opens it at the first HEIF picture.
TEST_F(Snapshot, HeifPicturesShow)
{
    QImage red(64, 48, QImage::Format_RGB32);
    red.fill(Red);
    const std::string heic = imaging_test::HeicBytes(red);
    if (heic.empty())
        GTEST_SKIP() << "libheif has no HEVC encoder here";
    std::ofstream(drive_ / "pic.heic", std::ios::binary) << heic;
    auto s = BlueScreen();
    s.FileType = 6;
    s.MainImageName = "C:\\pic.heic";
    s.MainSingleFileOrDirectory = 1;
    // The 64x48 picture spans x 368 to 431 and y 276 to 323, so the centre pixel lies inside it;
    // lossy coding allows values that are only near red.
    const QRgb centre = Take(s).pixel(400, 300);
    EXPECT_GT(qRed(centre), 200);
    EXPECT_LT(qGreen(centre) + qBlue(centre), 80);
}

TEST_F(Snapshot, FoldersGoInTheirOrderAndMissingFilesShowErrorLines)
{
    // The folder's pictures show one per screen number: screen 1 gives red A.bmp, screen 2 green
    // b.bmp, and screen 3 wraps back to red; the third run also puts --screen before --size.
    MakeFolder("pics");
    WriteBmp("pics/b.bmp", 40, 40, Green);
    WriteBmp("pics/A.bmp", 40, 40, Red);
    auto s = BlueScreen();
    s.FileType = 6;
    s.MainImageName = "C:\\pics";
    s.MainSingleFileOrDirectory = 3;
    EXPECT_EQ(Take(s, {"--size", "800x600"}).pixel(400, 300), Red);
    EXPECT_EQ(Take(s, {"--size", "800x600", "--screen", "2"}).pixel(400, 300), Green);
    EXPECT_EQ(Take(s, {"--screen", "3", "--size", "800x600"}).pixel(400, 300), Red);

    // A missing picture: a placeholder and a red error line on black at the top left.
    s.MainImageName = "C:\\gone.bmp";
    s.MainSingleFileOrDirectory = 1;
    const QImage shot = Take(s);
    EXPECT_EQ(shot.pixel(0, 0), 0xFF000000u);
    EXPECT_FALSE(Extent(shot, Red, QRect(0, 0, 400, 30)).isEmpty());
    // At the centre, the test only requires something other than the background.
    EXPECT_NE(shot.pixel(400, 300), Blue);
}

TEST_F(Snapshot, DesignScreensInFileOrder)
{
    std::string bytes;
    for (uint32_t colour : {0x0000FFu, 0x00FF00u}) { // red, then green
        designer::TScreenRec rec;
        rec.BackFileType = 2;
        rec.BackColor = colour;
        // The stored records are appended one after another, so the file holds the red screen and
        // then the green one.
        const auto stored = designer::WriteScreenRec(rec);
        bytes.append(stored.begin(), stored.end());
    }
    drive_.write("show.mrv", bytes);
    auto s = BlueScreen();
    s.ScreenDesignerOnOff = 1;
    s.ScreenDesignerFilePath = "C:\\show.mrv";
    // Screen 2 takes the second record and screen 3 wraps round to the first.
    EXPECT_EQ(Take(s, {"--size", "64x48", "--screen", "2"}).pixel(10, 10), Green);
    EXPECT_EQ(Take(s, {"--size", "64x48", "--screen", "3"}).pixel(10, 10), Red);
}

TEST_F(Snapshot, DefaultSizeIsTheScreensOr1024By768WithoutADisplay)
{
    EXPECT_EQ(Take(BlueScreen(), {}).size(), QSize(1024, 768));

    test::XServer display;
    if (!display.running())
        GTEST_SKIP() << "Xvfb is not available";
    // Calls RunProgram directly rather than Run, keeping DISPLAY on the test X server and dropping
    // QT_QPA_PLATFORM so that it cannot override the display.
    const auto result = test::RunProgram({"--snapshot", Output()},
                                         {{"DISPLAY", display.name()}, {"QT_QPA_PLATFORM", std::nullopt}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Expects the size of the test X server's screen rather than the 1024x768 fallback.
    EXPECT_EQ(QImage(QString::fromStdString(Output())).size(), QSize(640, 480));
}

TEST_F(Snapshot, BadArgumentsAndUnwritableOutputsEndWithCode2)
{
    ASSERT_TRUE(BlueScreen().Write());
    const std::vector<std::vector<std::string>> bad = {{"--size"},
                                                       {"--size", "800"},
                                                       {"--size", "0x600"},
                                                       {"--size", "800x600x2"},
                                                       {"--screen", "0"},
                                                       {"--screen", "x"},
                                                       {"--screen", "1", "--screen", "2"},
                                                       {"--colour", "red"}};
    // Run puts each bad set after --snapshot and the output path; each must exit with 2 and print
    // the snapshot usage.
    for (const auto& arguments : bad) {
        const auto result = Run(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.front();
        EXPECT_NE(result.err.find("Usage: mirovane --snapshot"), std::string::npos) << result.err;
    }
    EXPECT_EQ(test::RunProgram({"--snapshot"}).exitCode, 2);

    // An output inside a folder that does not exist cannot be written.
    const auto unwritable = test::RunProgram({"--snapshot", (windowsDir_ / "no/such/folder.png").string()},
                                             {{"DISPLAY", std::nullopt}});
    EXPECT_EQ(unwritable.exitCode, 2);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;
}

} // namespace
