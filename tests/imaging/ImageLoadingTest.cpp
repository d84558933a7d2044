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
#include "tests/imaging/ImageFixtures.h"

#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace imaging {
namespace {

using imaging_test::BmpBytes;
using imaging_test::GifBytes;
using imaging_test::WmfBytes;

const std::string UnknownExtensionText = "The file you chose does not have the proper file extension(*.BMP, "
                                         "*.GIF, *.JPG, *.EMF, or *.WMF). The file "
                                         "may not be a Windows graphics file.";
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
    ImageLoadingTest()
    {
        folder.write("pic.bmp", BmpBytes(3, 2, 0x00FF00));
        folder.write("PICS.BMP/CAT.JPG", BmpBytes(5, 4, 0xFF0000));
        folder.write("Tile.GIF", GifBytes());
        QImage photo(7, 6, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        const std::string jpeg = imaging_test::JpegBytes(photo);
        folder.write("photo.JPEG", jpeg);
        folder.write("cut.jpg", jpeg.substr(0, jpeg.find("\xFF\xDA") + 16)); // ends inside the scan
        folder.write("drawing.Emf", WmfBytes());
        folder.write("drawing.wmf", WmfBytes());
        folder.write("huge.wmf", WmfBytes(4000));
        folder.write("notes.png", BmpBytes(3, 2, 0));
        for (const char* name : {"bad.bmp", "bad.gif", "bad.jpg", "bad.wmf"})
            folder.write(name, std::string("corrupt data, not an image") + name);
        std::filesystem::create_directories(folder / "folder.bmp");
        bitmap.SetSize(9, 9);
    }

    int Load(const std::string& path, bool showMessages = true)
    {
        return LoadImageFile(path, bitmap, metafile, showMessages);
    }

    test::TempDir folder;
    test::ScopedEnv drives{"MIROVANE_DRIVES", "D=" + folder.path().string()};
    platform::MessageRecorder messages;
    platform::TBitmap bitmap;
    platform::TMetafile metafile;
};

TEST_F(ImageLoadingTest, ExtensionAnywhereInThePathDecidesTheDecoder)
{
    const struct {
        const char* path;
        int result;
        int width; // of the bitmap after the load; 9 is the picture it had
    } cases[] = {
        {"D:\\pic.bmp", 6, 3},
        {"D:\\PICS.BMP\\CAT.JPG", 6, 5}, // a bitmap in disguise: ".BMP" comes first
        {"d:\\Tile.GIF", 6, 1},
        {"D:\\photo.JPEG", 6, 7},
        {"D:\\drawing.Emf", 5, 9},
        {"D:\\drawing.wmf", 5, 9},
        {"D:\\notes.png", 0, 9},
        {"D:\\missing.txt", 0, 9}, // no existence test for an unknown extension
    };
    for (const auto& c : cases) {
        bitmap.SetSize(9, 9);
        metafile.Clear();
        EXPECT_EQ(Load(c.path, false), c.result) << c.path;
        EXPECT_EQ(bitmap.Width(), c.width) << c.path;
        EXPECT_EQ(metafile.Empty(), c.result != 5) << c.path;
    }
    EXPECT_TRUE(messages.requests().empty());
}

TEST_F(ImageLoadingTest, FailuresGiveTheirResultAndMessageOnlyWhenAsked)
{
    const struct {
        const char* path;
        int result;
        std::string text;
        std::string caption;
    } cases[] = {
        {"D:\\notes.png", 0, UnknownExtensionText, ErrorCaption},
        {"D:\\gone.bmp", -1, "The file D:\\gone.bmp is missing.", "Can Not Find File"},
        {"D:\\folder.bmp", -1, "The file D:\\folder.bmp is missing.", "Can Not Find File"},
        {"Q:\\unmapped.jpg", -1, "The file Q:\\unmapped.jpg is missing.", "Can Not Find File"},
        {"D:\\bad.bmp", -2, CorruptPrefix + "Windows bitmap file format.", ErrorCaption},
        {"D:\\bad.gif", -2, CorruptPrefix + "Windows GIF file format.", ErrorCaption},
        {"D:\\bad.jpg", -2, CorruptPrefix + "Windows JPG file format.", ErrorCaption},
        {"D:\\cut.jpg", -2, CorruptPrefix + "Windows JPG file format.", ErrorCaption},
        {"D:\\bad.wmf", -2, CorruptPrefix + "Windows Metafile.", ErrorCaption},
        {"D:\\huge.wmf", -3, CorruptPrefix + "Windows Metafile.", ErrorCaption},
    };
    for (const auto& c : cases) {
        for (bool showMessages : {false, true}) {
            const size_t shown = messages.requests().size();
            EXPECT_EQ(Load(c.path, showMessages), c.result) << c.path;
            EXPECT_EQ(bitmap.Width(), 9) << c.path;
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

TEST_F(ImageLoadingTest, CorruptMetafileLeavesTheMetafileCleared)
{
    ASSERT_EQ(Load("D:\\drawing.wmf"), 5);
    ASSERT_FALSE(metafile.Empty());
    EXPECT_EQ(Load("D:\\bad.wmf", false), -2);
    EXPECT_TRUE(metafile.Empty());
    ASSERT_EQ(Load("D:\\drawing.wmf"), 5);
    EXPECT_EQ(Load("D:\\huge.wmf", false), -3);
    EXPECT_TRUE(metafile.Empty());
}

TEST_F(ImageLoadingTest, MainImageFailuresBecomePlaceholdersWithErrorLines)
{
    REQUIRE_RESOURCE("missingWMF", "WMF");
    const struct {
        const char* name;
        int kind;
        const char* line;
        const char* placeholder;
    } cases[] = {
        {"D:\\notes.png", 6, " ERROR!! Unknown File Format!  -  D:\\notes.png", "errorWMF"},
        {"D:\\gone.wmf", 5, " ERROR!! File Missing!  -  D:\\gone.wmf", "missingWMF"},
        {"D:\\bad.jpg", 6, " ERROR!! File Corrupt!  -  D:\\bad.jpg", "errorWMF"},
        {"D:\\huge.wmf", 5, " ERROR!! File Too Large!  -  D:\\huge.wmf", "errorWMF"},
    };
    for (const auto& c : cases) {
        settings::TScrnSavSettings settings;
        settings.MainImageName = c.name;
        settings.FileType = c.kind;
        settings.ImageErrorLine = "an earlier error";
        metafile.Clear();
        EXPECT_FALSE(LoadMainImage(settings, bitmap, metafile, false)) << c.name;
        EXPECT_EQ(settings.FileType, settings::ImageKind::BuiltIn);
        EXPECT_EQ(settings.MainImageName, c.name);
        EXPECT_EQ(settings.ImageErrorLine, c.line);
        platform::TMetafile expected;
        ASSERT_TRUE(LoadResourceMetafile(c.placeholder, expected));
        EXPECT_EQ(metafile.Width(), expected.Width()) << c.name;
        EXPECT_EQ(metafile.Height(), expected.Height()) << c.name;
    }
    EXPECT_TRUE(messages.requests().empty());
}

TEST_F(ImageLoadingTest, BackgroundFailuresBecomePlaceholdersWithErrorLines)
{
    REQUIRE_RESOURCE("missingGIF", "GIF");
    const struct {
        const char* name;
        const char* line;
        const char* placeholder;
    } cases[] = {
        {"D:\\notes.png", " ERROR!! Unknown File Format!  -  D:\\notes.png", "errorGIF"},
        {"D:\\gone.gif", " ERROR!! File Missing!  -  D:\\gone.gif", "missingGIF"},
        {"D:\\bad.bmp", " ERROR!! File Corrupt!  -  D:\\bad.bmp", "errorGIF"},
        {"D:\\huge.wmf", " ERROR!! File Too Large!  -  D:\\huge.wmf", "errorGIF"},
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
        EXPECT_EQ(bitmap.Image(), expected.Image()) << c.name;
    }
    EXPECT_TRUE(messages.requests().empty());
}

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
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_TRUE(settings.ImageErrorLine.empty());
    EXPECT_TRUE(settings.BackgroundErrorLine.empty());
}

TEST_F(ImageLoadingTest, OtherKindsLoadNothing)
{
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
    EXPECT_FALSE(LoadMainImage(settings, bitmap, metafile, false));
    EXPECT_TRUE(LoadBackgroundImage(settings, bitmap, metafile, false));
    EXPECT_EQ(bitmap.Width(), 9); // the previous background stays
    ASSERT_EQ(messages.requests().size(), 2u);
    EXPECT_EQ(messages.requests()[0].text, "ERROR: Resource could not be found");
    EXPECT_EQ(messages.requests()[0].buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(messages.requests()[1].text, "Sorry, the resource could not be found.");
}

TEST_F(ImageLoadingTest, BuiltInPicturesAreFoundInAnyLetterCase)
{
    REQUIRE_RESOURCE("BACK17", "GIF");
    REQUIRE_RESOURCE("dogrun", "WMF");
    platform::TBitmap reference;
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
    settings.MainSingleFileOrDirectory = 3;
    ShowMainFolderPlaceholder(settings, metafile, FolderProblem::Empty);
    EXPECT_FALSE(metafile.Empty());
    EXPECT_EQ(settings.FileType, settings::ImageKind::BuiltIn);
    EXPECT_EQ(settings.MainSingleFileOrDirectory, 1);
    EXPECT_EQ(settings.ImageErrorLine, "D:\\holiday");

    settings.BackgroundName = "D:\\tiles";
    settings.BackgroundFileType = settings::ImageKind::BitmapFile;
    settings.BKSingleFileOrDirectory = 3;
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
    platform::RandSeed(7);
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(RandomBackgroundName());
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
    EXPECT_EQ(DetectFileSignature("D:\\absent.gif"), 0);
    EXPECT_EQ(DetectFileSignature("Q:\\unmapped.gif"), 0);
    std::filesystem::create_directories(folder / "dir");
    EXPECT_EQ(DetectFileSignature("D:\\dir"), 0);

    // Read-only holds for every user, root included, as the read-only attribute does.
    folder.write("locked.gif", "GIF89a");
    std::filesystem::permissions(folder / "locked.gif",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_EQ(DetectFileSignature("D:\\locked.gif"), 0);
}

} // namespace
} // namespace imaging
