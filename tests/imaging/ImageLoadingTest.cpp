/*
 * Checks how picture files and built-in pictures are turned into a bitmap or a metafile: the
 * decoder chosen by extension, the result codes and message boxes of each failure, the
 * placeholders and error lines written into the settings, photo orientation, the pixel budget,
 * reduction to the screen, decodes made ahead of their turn, the built-in choice lists and the
 * two-byte signature test. Most tests share one fixture, which maps a temporary folder to drive D:
 * through the MIROVANE_DRIVES variable, fills it with generated files, records message boxes
 * instead of showing them and starts the bitmap at 9 x 9. Because of that starting size, any test
 * that still sees width 9 after a call knows the failed or empty load left the slot untouched.
 */
#include "imaging/ImageLoading.h"

#include "imaging/BuiltInResources.h"
#include "platform/Bitmap.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/metafile/Metafile.h"
#include "settings/CodedValues.h"
#include "settings/ScrnSavSettings.h"
#include "tests/common/TempDir.h"
#include "tests/imaging/GifBuilder.h"
#include "tests/imaging/ImageFixtures.h"

#include <QImage>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace imaging {
namespace {

using imaging_test::BmpBytes;
using imaging_test::GifBytes;
using imaging_test::WmfBytes;

// The message texts are compared whole, so a change in any word, space or capital in the loader's
// wording fails these tests.
const std::string UnknownExtensionText = "The file you chose does not have the proper file extension(*.BMP, "
                                         "*.GIF, *.JPG, *.PNG, *.WEBP, *.HEIC, *.EMF, or *.WMF). The file "
                                         "may not be a Windows graphics file.";
// Each corrupt-file message is this prefix followed by a phrase that names the format; the phrase
// depends on the extension.
const std::string CorruptPrefix = "There has been an error in trying to load your file from disk. The file "
                                  "may be damaged or is not a true ";
const std::string ErrorCaption = "There has been an error.";

// The built-in art is generated separately; checks that need it wait until it is there.
#define REQUIRE_RESOURCE(name, type)                                                                         \
    if (!platform::FindResource(name, type))                                                                 \
    GTEST_SKIP() << "resource " << (name) << " is not built yet"

// A temporary folder mapped as drive D:, message boxes answered and recorded, and an image slot.
class ImageLoadingTest : public testing::Test {
protected:
    // Builds one file for each decoder and each failure. The bytes are chosen so that only the
    // extension can tell the loader what they are.
    ImageLoadingTest()
    {
        folder.write("pic.bmp", BmpBytes(3, 2, 0x00FF00));
        // A real bitmap stored under a folder whose name ends in ".BMP". The file itself ends in
        // ".JPG", so the first extension found in the path has to decide the decoder.
        folder.write("PICS.BMP/CAT.JPG", BmpBytes(5, 4, 0xFF0000));
        folder.write("Tile.GIF", GifBytes());
        QImage photo(7, 6, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        const std::string jpeg = imaging_test::JpegBytes(photo);
        folder.write("photo.JPEG", jpeg);
        // Keeps the JPEG only up to 16 bytes past the first match of that marker. The headers
        // still parse, so the damage is found while decoding, not while the file is opened.
        folder.write("cut.jpg", jpeg.substr(0, jpeg.find("\xFF\xDA") + 16)); // ends inside the scan
        // The same metafile bytes sit under ".Emf" and ".wmf". Both extensions must lead to the
        // metafile reader.
        folder.write("drawing.Emf", WmfBytes());
        folder.write("drawing.wmf", WmfBytes());
        // 4000 object records make a small file whose drawing is many times larger. It exercises
        // the too-large result, not the corrupt one.
        folder.write("huge.wmf", WmfBytes(4000));
        // Valid bitmap bytes under an unknown extension. The load must still give 0, because the
        // contents are never examined.
        folder.write("notes.txt", BmpBytes(3, 2, 0));
        const QImage picture = imaging_test::QuarterMarkedPicture(8, 4);
        folder.write("picture.png", imaging_test::PngBytes(picture));
        const std::string webp = imaging_test::WebpBytes(picture, true);
        folder.write("picture.webp", webp);
        // A lossless WebP with its last 8 bytes cut off. It has to count as corrupt, not as
        // missing.
        folder.write("cut.webp", webp.substr(0, webp.size() - 8));
        // The HEIC helper returns empty bytes when libheif has no HEVC encoder.
        // NewKindsLoadAsBitmaps checks the file size to decide whether to skip.
        folder.write("photo.heic", imaging_test::HeicBytes(QImage(picture).scaled(64, 32)));
        for (const char* name :
             {"bad.bmp", "bad.gif", "bad.jpg", "bad.wmf", "bad.png", "bad.webp", "bad.heic"})
            folder.write(name, std::string("corrupt data, not an image") + name);
        // A folder with a picture extension. LoadImageFile has to report it as missing instead of
        // trying to read it.
        std::filesystem::create_directories(folder / "folder.bmp");
        // 9 x 9 is a size that no fixture picture has, so tests can see whether a load replaced
        // the bitmap.
        bitmap.SetSize(9, 9);
    }

    // Every call fills the same fixture bitmap and metafile. One test can therefore check what a
    // later load leaves behind from an earlier one.
    int Load(const std::string& path, bool showMessages = true)
    {
        return LoadImageFile(path, bitmap, metafile, showMessages);
    }

    // Members are initialised in declaration order, and drives reads the path of folder. So folder
    // has to be declared first.
    test::TempDir folder;
    test::ScopedEnv drives{"MIROVANE_DRIVES", "D=" + folder.path().string()};
    // Holds every message box asked for while it lives. Tests compare its count before and after a
    // call to tell whether a box was shown.
    platform::MessageRecorder messages;
    platform::TBitmap bitmap;
    platform::TMetafile metafile;
};

// Sets result, width and metafile state for each path. 6 means a bitmap, whose width must be the
// file's own; 5 means a metafile, which leaves the bitmap at 9; 0 means an unknown extension,
// which leaves both slots alone.
TEST_F(ImageLoadingTest, ExtensionAnywhereInThePathDecidesTheDecoder)
{
    const struct {
        const char* path;
        int result;
        int width; // of the bitmap after the load; 9 is the picture it had
    } cases[] = {
        {"D:\\pic.bmp", 6, 3},
        {"D:\\PICS.BMP\\CAT.JPG", 6, 5}, // a bitmap in disguise: ".BMP" comes
                                         // first
        {"d:\\Tile.GIF", 6, 1},
        {"D:\\photo.JPEG", 6, 7},
        {"D:\\drawing.Emf", 5, 9},
        {"D:\\drawing.wmf", 5, 9},
        {"D:\\picture.png", 6, 8},
        {"D:\\picture.webp", 6, 8},
        {"D:\\notes.txt", 0, 9},
        {"D:\\missing.txt", 0, 9}, // no existence test for an unknown extension
    };
    // Each case resets both slots first. A metafile left over from the ".Emf" case would otherwise
    // make the Empty check fail in the next case.
    for (const auto& c : cases) {
        bitmap.SetSize(9, 9);
        metafile.Clear();
        EXPECT_EQ(Load(c.path, false), c.result) << c.path;
        EXPECT_EQ(bitmap.Width(), c.width) << c.path;
        // The metafile may hold something only after a metafile load. Bitmap loads and unknown
        // files have to leave it cleared.
        EXPECT_EQ(metafile.Empty(), c.result != 5) << c.path;
    }
    // Every case passed false for showMessages, so not one box may have been recorded.
    EXPECT_TRUE(messages.requests().empty());
}

// Each path is loaded twice, silent and then with messages. The result must be the same both
// times, and exactly one box is added, only when one is asked for.
TEST_F(ImageLoadingTest, FailuresGiveTheirResultAndMessageOnlyWhenAsked)
{
    const struct {
        const char* path;
        int result;
        std::string text;
        std::string caption;
    } cases[] = {
        {"D:\\notes.txt", 0, UnknownExtensionText, ErrorCaption},
        {"D:\\gone.bmp", -1, "The file D:\\gone.bmp is missing.", "Can Not Find File"},
        {"D:\\folder.bmp", -1, "The file D:\\folder.bmp is missing.", "Can Not Find File"},
        {"Q:\\unmapped.jpg", -1, "The file Q:\\unmapped.jpg is missing.", "Can Not Find File"},
        {"D:\\bad.bmp", -2, CorruptPrefix + "Windows bitmap file format.", ErrorCaption},
        {"D:\\bad.gif", -2, CorruptPrefix + "Windows GIF file format.", ErrorCaption},
        {"D:\\bad.jpg", -2, CorruptPrefix + "Windows JPG file format.", ErrorCaption},
        {"D:\\cut.jpg", -2, CorruptPrefix + "Windows JPG file format.", ErrorCaption},
        {"D:\\bad.wmf", -2, CorruptPrefix + "Windows Metafile.", ErrorCaption},
        {"D:\\bad.png", -2, CorruptPrefix + "PNG file format.", ErrorCaption},
        {"D:\\bad.webp", -2, CorruptPrefix + "WebP file format.", ErrorCaption},
        {"D:\\cut.webp", -2, CorruptPrefix + "WebP file format.", ErrorCaption},
        {"D:\\bad.heic", -2, CorruptPrefix + "HEIC file format.", ErrorCaption},
        {"D:\\huge.wmf", -3, "The drawing in the file D:\\huge.wmf is too large to show.", ErrorCaption},
    };
    for (const auto& c : cases) {
        for (bool showMessages : {false, true}) {
            const size_t shown = messages.requests().size();
            EXPECT_EQ(Load(c.path, showMessages), c.result) << c.path;
            // A failed load must never replace the previous bitmap, whether or not a box was
            // shown.
            EXPECT_EQ(bitmap.Width(), 9) << c.path;
            // ASSERT stops the case here, so the back() below never reads a box that belongs to an
            // earlier case.
            ASSERT_EQ(messages.requests().size(), shown + (showMessages ? 1 : 0)) << c.path;
            if (showMessages) {
                const platform::MessageRequest& box = messages.requests().back();
                EXPECT_EQ(box.text, c.text);
                EXPECT_EQ(box.caption, c.caption);
                EXPECT_EQ(box.icon, platform::MessageIcon::Exclamation);
                EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
            }
        }
    }
}

// PNG and WebP come out pixel for pixel; HEIC where the system can write one for the test.
TEST_F(ImageLoadingTest, NewKindsLoadAsBitmaps)
{
    const QImage expected = imaging_test::QuarterMarkedPicture(8, 4);
    for (const char* path : {"D:\\picture.png", "D:\\picture.webp"}) {
        // The lossless WebP and the PNG must give back exactly the pixels that were written, since
        // the whole QImage is compared.
        ASSERT_EQ(Load(path), 6) << path;
        EXPECT_EQ(bitmap.Image(), expected) << path;
    }
    if (std::filesystem::file_size(folder / "photo.heic") == 0)
        GTEST_SKIP() << "libheif has no HEVC encoder here";
    ASSERT_EQ(Load("D:\\photo.heic"), 6);
    // The HEIC is lossy, so only its size is exact. The colours are checked within 24 steps at
    // points well inside the red quarter (0-31 x 0-15) and inside the blue area.
    ASSERT_EQ(bitmap.Image().size(), QSize(64, 32));
    EXPECT_NEAR(qRed(bitmap.Image().pixel(8, 4)), 255, 24);
    EXPECT_NEAR(qBlue(bitmap.Image().pixel(56, 28)), 255, 24);
    EXPECT_TRUE(messages.requests().empty());
}

// Transparent parts show over white, whatever colour their pixels keep.
TEST_F(ImageLoadingTest, TransparentPartsShowOverWhite)
{
    // One pixel is fully transparent black; the other is red at about half opacity.
    QImage glass(2, 1, QImage::Format_ARGB32);
    glass.setPixel(0, 0, qRgba(0, 0, 0, 0));
    glass.setPixel(1, 0, qRgba(255, 0, 0, 128));
    folder.write("glass.png", imaging_test::PngBytes(glass));
    folder.write("glass.webp", imaging_test::WebpBytes(glass, true));
    for (const char* path : {"D:\\glass.png", "D:\\glass.webp"}) {
        ASSERT_EQ(Load(path), 6) << path;
        // Alpha 0 over white gives pure white, even though the pixel itself is black.
        EXPECT_EQ(bitmap.Image().pixel(0, 0), qRgb(255, 255, 255)) << path;
        // Alpha 128 over white: red stays 255, and green and blue become 255 - 128 = 127. An exact
        // match checks that the loader composites, not that it just drops alpha.
        EXPECT_EQ(bitmap.Image().pixel(1, 0), qRgb(255, 127, 127)) << path;
    }
}

// Panoramas of any width load; a picture beyond the budget is told apart from a corrupt one.
TEST_F(ImageLoadingTest, PanoramasLoadAndPicturesBeyondTheBudgetAreTooLarge)
{
    // 16385 is one past 16384, so this width is out of reach for any loader that caps a side at
    // 16384 pixels.
    QImage wide(16385, 4, QImage::Format_RGB32);
    wide.fill(Qt::green);
    folder.write("wide.jpg", imaging_test::JpegBytes(wide, {.quality = 50}));
    folder.write("wide.bmp", BmpBytes(16385, 1, 0x00FF00));
    // 3 x 16385 palette indices, all 1, one for each pixel of the tall GIF.
    const std::vector<uint8_t> column(3 * 16385, 1);
    imaging_test::GifLayout tall;
    tall.width = 3;
    tall.height = 16385;
    folder.write("tall.gif", imaging_test::EncodeGif(tall, column));
    QImage png(16, 16, QImage::Format_RGB32);
    png.fill(Qt::red);
    // Scaled up from 16 x 16 so the PNG holds real pixels at 16385 x 2.
    folder.write("wide.png", imaging_test::PngBytes(png.scaled(16385, 2)));
    const struct {
        const char* path;
        QSize size;
    } panoramas[] = {
        {"D:\\wide.jpg", {16385, 4}},
        {"D:\\wide.bmp", {16385, 1}},
        {"D:\\tall.gif", {3, 16385}},
        {"D:\\wide.png", {16385, 2}},
    };
    for (const auto& c : panoramas) {
        // Each panorama must load as a bitmap of its true size, with no reduction, because no
        // screen size is passed.
        ASSERT_EQ(Load(c.path, false), 6) << c.path;
        EXPECT_EQ(bitmap.Image().size(), c.size) << c.path;
    }

    // Headers that claim 65500 x 65500 (JPEG), 16385 x 16385 (BMP) and 20000 x 20000 (PNG): each
    // more than 268 million pixels. WebP pictures end at 16383 x 16383, within the budget.
    folder.write("huge.jpg", imaging_test::WithJpegSize(imaging_test::JpegBytes(png), 65500, 65500));
    // The height and width of a real 1 x 1 bitmap are overwritten, while the pixel data stays that
    // of one pixel. The loader has to reject the picture from its header before it reads any
    // pixels.
    std::string bmp = BmpBytes(1, 1, 0);
    // Replaces the eight bytes at offset 18 of the file, which hold the width and height fields of
    // the bitmap info header.
    bmp.replace(18, 8, std::string("\x01\x40\0\0\x01\x40\0\0", 8));
    folder.write("huge.bmp", bmp);
    // WithPngSize also fixes the IHDR checksum, so the header fails on its size and not on its
    // CRC.
    folder.write("huge.png", imaging_test::WithPngSize(imaging_test::PngBytes(png), 20000, 20000));
    settings::TScrnSavSettings settings;
    // 16385 x 16385 is 268,468,225 pixels, just past the budget. WebP's largest, 16383 x 16383, is
    // 268,402,689 pixels and stays within it.
    for (const char* path : {"D:\\huge.jpg", "D:\\huge.bmp", "D:\\huge.png"}) {
        bitmap.SetSize(9, 9);
        // The result must be TooLarge and not a corrupt or missing result, and the message has to
        // state the limit.
        EXPECT_EQ(Load(path, true), LoadResult::TooLarge) << path;
        EXPECT_EQ(bitmap.Width(), 9) << path;
        ASSERT_FALSE(messages.requests().empty());
        EXPECT_EQ(messages.requests().back().text,
                  std::string("The picture in the file ") + path +
                      " is too large to show. Pictures of up to 268 million pixels can be shown.");
        settings.MainImageName = path;
        settings.FileType = settings::ImageKind::BitmapFile;
        // Through LoadMainImage the same file must fail, write the Picture Too Large error line
        // and switch the slot to a built-in picture.
        EXPECT_FALSE(LoadMainImage(settings, bitmap, metafile, false));
        EXPECT_EQ(settings.ImageErrorLine, std::string(" ERROR!! Picture Too Large!  -  ") + path);
        EXPECT_EQ(settings.FileType, settings::ImageKind::BuiltIn);
    }
}

// The main image and the background both follow "Honour Photo Orientation".
TEST_F(ImageLoadingTest, PhonePhotosAreUprightUnlessTheSettingIsOff)
{
    // 32 x 16 with its red quarter at x 0-15, y 0-7. Each turn or mirroring puts the red in a
    // different place.
    const std::string stored = imaging_test::JpegBytes(imaging_test::QuarterMarkedPicture(32, 16));
    // EXIF orientation 6 asks for a quarter turn clockwise before the picture is shown.
    folder.write("phone.jpg", imaging_test::WithExifOrientation(stored, 6));
    // The same file is loaded with the setting on and then off. Main image and background are
    // checked each time.
    for (uint8_t honour : {1, 0}) {
        settings::TScrnSavSettings settings;
        settings.HonourPhotoOrientation = honour;
        settings.MainImageName = settings.BackgroundName = "D:\\phone.jpg";
        settings.FileType = settings.BackgroundFileType = settings::ImageKind::BitmapFile;
        platform::TBitmap background;
        ASSERT_TRUE(LoadMainImage(settings, bitmap, metafile, false));
        ASSERT_TRUE(LoadBackgroundImage(settings, background, metafile, false));
        for (const platform::TBitmap* loaded : {&bitmap, &background}) {
            const QImage& image = loaded->Image();
            // Turned a quarter clockwise, the red top-left quarter is the top-right one.
            const QPoint red = honour ? QPoint(11, 8) : QPoint(8, 4);
            ASSERT_EQ(image.size(), honour ? QSize(16, 32) : QSize(32, 16));
            EXPECT_GT(qRed(image.pixel(red)), 200) << int(honour);
            EXPECT_LT(qBlue(image.pixel(red)), 60) << int(honour);
        }
    }
}

// Only the copy the screen needs is kept of a main picture larger than the screen.
TEST_F(ImageLoadingTest, MainPicturesLargerThanTheScreenAreKeptReduced)
{
    // 300 x 100 against a 100 x 100 screen is three times too wide, so every format must reduce
    // it.
    QImage wide(300, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    folder.write("wide.png", imaging_test::PngBytes(wide));
    folder.write("wide.jpg", imaging_test::JpegBytes(wide));
    folder.write("wide.bmp", BmpBytes(300, 100, 0xFF0000));
    for (const char* path : {"D:\\wide.png", "D:\\wide.jpg", "D:\\wide.bmp", "D:\\pic.bmp"}) {
        settings::TScrnSavSettings settings;
        settings.MainImageName = path;
        settings.FileType = settings::ImageKind::BitmapFile;
        // The last argument is the screen size. It is what allows the main picture to be reduced.
        ASSERT_TRUE(LoadMainImage(settings, bitmap, metafile, false, {100, 100})) << path;
        if (std::string(path) == "D:\\pic.bmp") {
            EXPECT_EQ(bitmap.Image().size(), QSize(3, 2)); // smaller than the screen: kept whole
            continue;
        }
        // The test expects 101 x 34, just over the 100 x 33.3 that an exact reduction by three
        // would give. The aspect ratio is kept, and the width is sized to the screen, not the
        // height.
        EXPECT_EQ(bitmap.Image().size(), QSize(101, 34)) << path;
        // (50, 17) is the middle of the reduced picture. It must still be red after resampling.
        EXPECT_GT(qRed(bitmap.Image().pixel(50, 17)), 200) << path;
    }
}

TEST_F(ImageLoadingTest, CorruptMetafileLeavesTheMetafileCleared)
{
    // A good metafile load first, so the check below proves that failing loads clear a metafile
    // that held something.
    ASSERT_EQ(Load("D:\\drawing.wmf"), 5);
    ASSERT_FALSE(metafile.Empty());
    EXPECT_EQ(Load("D:\\bad.wmf", false), -2);
    EXPECT_TRUE(metafile.Empty());
    ASSERT_EQ(Load("D:\\drawing.wmf"), 5);
    // The too-large result clears the metafile as well, not only the corrupt one.
    EXPECT_EQ(Load("D:\\huge.wmf", false), -3);
    EXPECT_TRUE(metafile.Empty());
}

TEST_F(ImageLoadingTest, MainImageFailuresBecomePlaceholdersWithErrorLines)
{
    // Only missingWMF is checked before running, though errorWMF is loaded below as well.
    REQUIRE_RESOURCE("missingWMF", "WMF");
    const struct {
        const char* name;
        int kind;
        const char* line;
        const char* placeholder;
    } cases[] = {
        {"D:\\notes.txt", 6, " ERROR!! Unknown File Format!  -  D:\\notes.txt", "errorWMF"},
        {"D:\\gone.wmf", 5, " ERROR!! File Missing!  -  D:\\gone.wmf", "missingWMF"},
        {"D:\\bad.jpg", 6, " ERROR!! File Corrupt!  -  D:\\bad.jpg", "errorWMF"},
        {"D:\\huge.wmf", 5, " ERROR!! Picture Too Large!  -  D:\\huge.wmf", "errorWMF"},
    };
    for (const auto& c : cases) {
        settings::TScrnSavSettings settings;
        settings.MainImageName = c.name;
        settings.FileType = c.kind;
        // A leftover error line has to be replaced by the new one, not kept or added to.
        settings.ImageErrorLine = "an earlier error";
        metafile.Clear();
        EXPECT_FALSE(LoadMainImage(settings, bitmap, metafile, false)) << c.name;
        EXPECT_EQ(settings.FileType, settings::ImageKind::BuiltIn);
        // The slot turns into a built-in placeholder, yet keeps the user's file name. The error
        // line can still name the file.
        EXPECT_EQ(settings.MainImageName, c.name);
        EXPECT_EQ(settings.ImageErrorLine, c.line);
        platform::TMetafile expected;
        // Missing files get missingWMF; every other failure gets errorWMF. The placeholder is
        // recognised by its drawing size.
        ASSERT_TRUE(LoadResourceMetafile(c.placeholder, expected));
        EXPECT_EQ(metafile.Width(), expected.Width()) << c.name;
        EXPECT_EQ(metafile.Height(), expected.Height()) << c.name;
    }
    EXPECT_TRUE(messages.requests().empty());
}

TEST_F(ImageLoadingTest, BackgroundFailuresBecomePlaceholdersWithErrorLines)
{
    // Only missingGIF is checked before running, though errorGIF is loaded below as well.
    REQUIRE_RESOURCE("missingGIF", "GIF");
    const struct {
        const char* name;
        const char* line;
        const char* placeholder;
    } cases[] = {
        {"D:\\notes.txt", " ERROR!! Unknown File Format!  -  D:\\notes.txt", "errorGIF"},
        {"D:\\gone.gif", " ERROR!! File Missing!  -  D:\\gone.gif", "missingGIF"},
        {"D:\\bad.bmp", " ERROR!! File Corrupt!  -  D:\\bad.bmp", "errorGIF"},
        {"D:\\bad.png", " ERROR!! File Corrupt!  -  D:\\bad.png", "errorGIF"},
        {"D:\\bad.webp", " ERROR!! File Corrupt!  -  D:\\bad.webp", "errorGIF"},
        {"D:\\huge.wmf", " ERROR!! Picture Too Large!  -  D:\\huge.wmf", "errorGIF"},
    };
    for (const auto& c : cases) {
        settings::TScrnSavSettings settings;
        settings.BackgroundName = c.name;
        settings.BackgroundFileType = settings::ImageKind::BitmapFile;
        bitmap.SetSize(9, 9);
        EXPECT_FALSE(LoadBackgroundImage(settings, bitmap, metafile, false)) << c.name;
        EXPECT_EQ(settings.BackgroundFileType, settings::ImageKind::BuiltIn);
        EXPECT_EQ(settings.BackgroundErrorLine, c.line);
        platform::TBitmap expected;
        ASSERT_TRUE(LoadResourceGif(c.placeholder, expected));
        // Background placeholders are GIFs and are compared pixel for pixel with the built-in one.
        EXPECT_EQ(bitmap.Image(), expected.Image()) << c.name;
    }
    EXPECT_TRUE(messages.requests().empty());
}

// The stored kind is wrong for both files here. A successful load must correct it to the kind the
// file really has: metafile for the .wmf, bitmap for the .bmp.
TEST_F(ImageLoadingTest, SuccessfulLoadsSetTheKindTheFileHas)
{
    settings::TScrnSavSettings settings;
    settings.MainImageName = "D:\\drawing.wmf";
    settings.FileType = settings::ImageKind::BitmapFile;
    settings.BackgroundName = "D:\\pic.bmp";
    settings.BackgroundFileType = settings::ImageKind::MetafileFile;
    EXPECT_TRUE(LoadMainImage(settings, bitmap, metafile, true));
    EXPECT_EQ(settings.FileType, settings::ImageKind::MetafileFile);
    EXPECT_TRUE(LoadBackgroundImage(settings, bitmap, metafile, true));
    EXPECT_EQ(settings.BackgroundFileType, settings::ImageKind::BitmapFile);
    // The background load replaced the bitmap with pic.bmp's 3 x 2.
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_TRUE(settings.ImageErrorLine.empty());
    EXPECT_TRUE(settings.BackgroundErrorLine.empty());
}

// A file decoded ahead of its turn is taken only while it is the same file: one rewritten,
// removed or broken since, or never decoded ahead, is loaded afresh, with its own error line.
TEST_F(ImageLoadingTest, FilesDecodedAheadAreTakenOnlyWhileUnchanged)
{
    namespace fs = std::filesystem;
    // The colours an 8 x 1 bitmap of 0x00FF00 or 0xFF0000 decodes to, opaque.
    constexpr QRgb Green = 0xFF00FF00, Red = 0xFFFF0000;
    const fs::path file = folder / "ahead.bmp";
    // The red file is the same size as the green one. Only its content and time can show the
    // change.
    auto rewriteRed = [&] { folder.write("ahead.bmp", BmpBytes(8, 1, 0xFF0000)); };
    struct Case {
        const char* name;
        std::function<void()> change;
        // Cases that end on a placeholder are not checked by pixel, only by their error line.
        QRgb shown; // 0: a placeholder
        const char* errorLine;
    };
    const std::vector<Case> cases{
        {"untouched", [] {}, Green, ""},
        // Size, time and file stay: nothing tells the change, so the decode ahead stands.
        {"rewritten in place within its old time",
         [&] {
             // The old time is put back after rewriting. With size and time unchanged, the loader
             // must use the stale decode, which shows green.
             const auto time = fs::last_write_time(file);
             rewriteRed();
             fs::last_write_time(file, time);
         },
         Green, ""},
        {"rewritten",
         [&] {
             rewriteRed();
             // The time moves on by a full second, so a filesystem with coarse timestamps still
             // sees it differ from the decoded one.
             fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(1));
         },
         Red, ""},
        {"removed", [&] { fs::remove(file); }, 0, " ERROR!! File Missing!  -  D:\\ahead.bmp"},
        {"broken since", [&] { folder.write("ahead.bmp", "BM and no more"); }, 0,
         " ERROR!! File Corrupt!  -  D:\\ahead.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings::TScrnSavSettings settings;
        settings.MainImageName = "D:\\ahead.bmp";
        settings.FileType = settings::ImageKind::BitmapFile;
        // Every case starts from a fresh green file and decodes it ahead before making its change.
        folder.write("ahead.bmp", BmpBytes(8, 1, 0x00FF00));
        TDecodedFile ahead = DecodeFileAhead("D:\\ahead.bmp", OptionsOf(settings));
        ASSERT_EQ(ahead.result, settings::ImageKind::BitmapFile);
        c.change();
        platform::TBitmap slot;
        // The ahead decode is passed in by pointer, and LoadMainImage decides whether it still
        // matches the file.
        LoadMainImage(settings, slot, metafile, false, {}, &ahead);
        if (c.shown) {
            EXPECT_EQ(slot.Image().pixel(0, 0), c.shown);
        }
        EXPECT_EQ(settings.ImageErrorLine, c.errorLine);
        // A decode for this path is used up in every case, whether it was taken or thrown away;
        // its path is cleared.
        EXPECT_TRUE(ahead.path.empty());
    }
    // A decode of another file, or of the same file with other options, is left for its own turn.
    settings::TScrnSavSettings settings;
    settings.MainImageName = "D:\\photo.JPEG";
    settings.FileType = settings::ImageKind::BitmapFile;
    // A decode of pic.bmp while the main image is photo.JPEG. The load must read photo.JPEG
    // itself, which is 7 wide.
    TDecodedFile other = DecodeFileAhead("D:\\pic.bmp", OptionsOf(settings));
    EXPECT_TRUE(LoadMainImage(settings, bitmap, metafile, false, {}, &other));
    EXPECT_EQ(bitmap.Width(), 7);
    // A decode that belongs to another file is not used up; it keeps its path for when that file's
    // turn comes.
    EXPECT_EQ(other.path, "D:\\pic.bmp");
    DecodeOptions turned = OptionsOf(settings);
    // Only the orientation option differs from the settings. That is enough to make the decode
    // unusable for this load.
    turned.honourOrientation = !turned.honourOrientation;
    TDecodedFile otherOptions = DecodeFileAhead("D:\\photo.JPEG", turned);
    EXPECT_TRUE(LoadMainImage(settings, bitmap, metafile, false, {}, &otherOptions));
    EXPECT_EQ(otherOptions.path, "D:\\photo.JPEG");
}

TEST_F(ImageLoadingTest, OtherKindsLoadNothing)
{
    // Kinds that are not files or built-in pictures, including raw 1 and 3, return true and leave
    // kind, bitmap and messages as they were. This holds even though the file is missing and
    // messages were asked for.
    for (int kind : {settings::ImageKind::None, settings::ImageKind::SolidColor, 1, 3}) {
        settings::TScrnSavSettings settings;
        settings.MainImageName = settings.BackgroundName = "D:\\gone.bmp";
        settings.FileType = settings.BackgroundFileType = kind;
        EXPECT_TRUE(LoadMainImage(settings, bitmap, metafile, true));
        EXPECT_TRUE(LoadBackgroundImage(settings, bitmap, metafile, true));
        EXPECT_EQ(settings.FileType, kind);
        EXPECT_EQ(settings.BackgroundFileType, kind);
        EXPECT_EQ(bitmap.Width(), 9);
    }
    EXPECT_TRUE(messages.requests().empty());
}

TEST_F(ImageLoadingTest, MissingBuiltInPicturesAreReportedInEveryMode)
{
    settings::TScrnSavSettings settings;
    settings.MainImageName = "no such picture";
    settings.FileType = settings::ImageKind::BuiltIn;
    settings.BackgroundName = "Back40";
    settings.BackgroundFileType = settings::ImageKind::BuiltIn;
    // A missing built-in main picture counts as a failure, while a missing built-in background
    // returns true. Both still show a box, even though showMessages is false.
    EXPECT_FALSE(LoadMainImage(settings, bitmap, metafile, false));
    EXPECT_TRUE(LoadBackgroundImage(settings, bitmap, metafile, false));
    EXPECT_EQ(bitmap.Width(), 9); // the previous background stays
    ASSERT_EQ(messages.requests().size(), 2u);
    // The two boxes differ: the first comes from the resource lookup, the second is the
    // background's own.
    EXPECT_EQ(messages.requests()[0].text, "ERROR: Resource could not be found");
    EXPECT_EQ(messages.requests()[0].buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(messages.requests()[1].text, "Sorry, the resource could not be found.");
}

TEST_F(ImageLoadingTest, BuiltInPicturesAreFoundInAnyLetterCase)
{
    REQUIRE_RESOURCE("BACK17", "GIF");
    REQUIRE_RESOURCE("dogrun", "WMF");
    platform::TBitmap reference;
    // The upper-case name is the reference; every spelling has to give exactly its pixels.
    ASSERT_TRUE(LoadResourceGif("BACK17", reference));
    for (const char* name : {"Back17", "back17"}) {
        settings::TScrnSavSettings settings;
        settings.BackgroundName = name;
        settings.BackgroundFileType = settings::ImageKind::BuiltIn;
        EXPECT_TRUE(LoadBackgroundImage(settings, bitmap, metafile, false));
        EXPECT_EQ(bitmap.Image(), reference.Image()) << name;
    }
    for (const char* name : {"dogrun", "DogRun", "DOGRUN"}) {
        settings::TScrnSavSettings settings;
        settings.MainImageName = name;
        settings.FileType = settings::ImageKind::BuiltIn;
        EXPECT_TRUE(LoadMainImage(settings, bitmap, metafile, false)) << name;
        EXPECT_FALSE(metafile.Empty()) << name;
    }
    EXPECT_TRUE(messages.requests().empty());
}

TEST_F(ImageLoadingTest, FolderPlaceholdersSwitchTheSlotToASingleBuiltInPicture)
{
    REQUIRE_RESOURCE("dirEmpty", "WMF");
    REQUIRE_RESOURCE("dirMisGIF", "GIF");
    settings::TScrnSavSettings settings;
    settings.MainImageName = "D:\\holiday";
    settings.FileType = settings::ImageKind::BitmapFile;
    // 3 is any setting other than 1. Showing a placeholder has to set the slot back to a single
    // picture.
    settings.MainSingleFileOrDirectory = 3;
    ShowMainFolderPlaceholder(settings, metafile, FolderProblem::Empty);
    EXPECT_FALSE(metafile.Empty());
    EXPECT_EQ(settings.FileType, settings::ImageKind::BuiltIn);
    EXPECT_EQ(settings.MainSingleFileOrDirectory, 1);
    // For a folder problem the error line is the folder path alone, without the ERROR!! prefix
    // that file failures get.
    EXPECT_EQ(settings.ImageErrorLine, "D:\\holiday");

    settings.BackgroundName = "D:\\tiles";
    settings.BackgroundFileType = settings::ImageKind::BitmapFile;
    settings.BKSingleFileOrDirectory = 3;
    // A folder placeholder also turns off random backgrounds, so the placeholder stays on screen.
    settings.RandomiseBackgrounds = 1;
    ShowBackgroundFolderPlaceholder(settings, bitmap, FolderProblem::Missing);
    platform::TBitmap expected;
    ASSERT_TRUE(LoadResourceGif("dirMisGIF", expected));
    EXPECT_EQ(bitmap.Image(), expected.Image());
    EXPECT_EQ(settings.BackgroundFileType, settings::ImageKind::BuiltIn);
    EXPECT_EQ(settings.BKSingleFileOrDirectory, 1);
    EXPECT_EQ(settings.RandomiseBackgrounds, 0);
    EXPECT_EQ(settings.BackgroundErrorLine, "D:\\tiles");
    EXPECT_TRUE(messages.requests().empty());
}

TEST(BuiltInResources, ImageChoicesHoldEveryClipArtPictureInOrder)
{
    REQUIRE_RESOURCE("imagelist", "LST");
    platform::MessageRecorder messages;
    // The list starts with a stray entry. A count of exactly 51 proves ImageChoices replaces the
    // list and does not append to it.
    StringList display{"left over"};
    StringList names;
    ASSERT_TRUE(ImageChoices(display, names));
    ASSERT_EQ(display.size(), 51u);
    ASSERT_EQ(names.size(), 51u);
    const struct {
        size_t index;
        const char* display;
        const char* name;
    } cases[] = {
        {0, "None", "None"},
        {1, "Load your own...", "Load your own..."},
        {2, "Artist Paint Palette", "palette"},
        {19, "Dog Running", "dogrun"},
        {50, "Whiskey Woman", "wisky"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(display[c.index], c.display);
        EXPECT_EQ(names[c.index], c.name);
    }
    // From index 2 on, each name has to load as a built-in metafile with a real width, and none
    // may show a box.
    for (size_t i = 2; i < names.size(); ++i) {
        platform::TMetafile picture;
        EXPECT_TRUE(LoadResourceMetafile(names[i], picture)) << names[i];
        EXPECT_GT(picture.Width(), 0) << names[i];
    }
    EXPECT_TRUE(messages.requests().empty());
}

TEST(BuiltInResources, BackgroundChoicesNameEveryTile)
{
    StringList display, names;
    BackgroundChoices(display, names);
    // Three leading choices plus 39 tiles. Tile n sits at index n + 2, so back2 is at 4 and back39
    // at 41.
    ASSERT_EQ(display.size(), 42u);
    ASSERT_EQ(names.size(), 42u);
    EXPECT_EQ(display[2], "Solid Color");
    EXPECT_EQ(names[2], "Solid Color");
    EXPECT_EQ(display[4], "Background 2");
    EXPECT_EQ(names[4], "back2");
    EXPECT_EQ(display[41], "Background 39");
    EXPECT_EQ(names[41], "back39");
}

TEST(BuiltInResources, MissingResourceIsReported)
{
    platform::MessageRecorder messages;
    EXPECT_FALSE(FindResourceData("no such resource", "WMF"));
    platform::TMetafile metafile;
    EXPECT_FALSE(LoadResourceMetafile("no such resource", metafile));
    ASSERT_EQ(messages.requests().size(), 2u);
    for (const auto& box : messages.requests()) {
        EXPECT_EQ(box.text, "ERROR: Resource could not be found");
        EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
    }
}

TEST(BuiltInResources, RandomBackgroundNamesCoverTheTiles)
{
    // A fixed seed makes the 2000 draws repeat the same way on every run, so the test cannot fail
    // by chance.
    platform::RandSeed(7);
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(RandomBackgroundName());
    // All 39 tiles have to turn up, named Back1 to Back39 with a capital B, unlike the names in
    // BackgroundChoices.
    EXPECT_EQ(seen.size(), 39u);
    EXPECT_TRUE(seen.count("Back1"));
    EXPECT_TRUE(seen.count("Back39"));
}

TEST(DetectFileSignature, ReadsTheFirstTwoBytesOfWritableFiles)
{
    test::TempDir folder;
    test::ScopedEnv drives("MIROVANE_DRIVES", "D=" + folder.path().string());
    const struct {
        const char* name;
        const char* bytes;
        int result;
    } cases[] = {
        {"a.gif", "GIF89a", 7}, {"b.bmp", "BM....", 6}, {"c", "GI", 7}, {"d", "G", 0},
        {"e", "", 0},           {"f", "MB", 0},         {"g", "gi", 0},
    };
    for (const auto& c : cases) {
        folder.write(c.name, c.bytes);
        EXPECT_EQ(DetectFileSignature(std::string("D:\\") + c.name), c.result) << c.name;
    }
    // An absent file, an unmapped drive and a directory all give 0, the same as an unknown
    // signature.
    EXPECT_EQ(DetectFileSignature("D:\\absent.gif"), 0);
    EXPECT_EQ(DetectFileSignature("Q:\\unmapped.gif"), 0);
    std::filesystem::create_directories(folder / "dir");
    EXPECT_EQ(DetectFileSignature("D:\\dir"), 0);

    // Read-only holds for every user, root included, as the read-only attribute does.
    folder.write("locked.gif", "GIF89a");
    // Leaves only read permission for owner and group. A file that is not writable gives 0, even
    // though it starts with the GIF signature.
    std::filesystem::permissions(folder / "locked.gif",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_EQ(DetectFileSignature("D:\\locked.gif"), 0);
}

} // namespace
} // namespace imaging
