/*
 * Drives the image selector dialog through modal showings on a scratch drive C: holding bitmap
 * files that the tests write, then checks what each showing hands back in its
 * ImageSelectorExchange. Each test fills an exchange and runs the dialog modally while a lambda
 * clicks and presses keys inside it. Afterwards it inspects the exchange's path, mode, order, kind
 * and Cancelled flag, and the message requests recorded by the drives fixture. The same dialog
 * object serves consecutive showings, so several tests also check what carries over from one
 * showing to the next and what does not.
 */
#include "ui/FrmImageLoad.h"
#include "tests/imaging/ImageFixtures.h"
#include "tests/ui/SelectorTestSupport.h"
#include "ui/FileBrowser.h"

#include <QBuffer>
#include <QGroupBox>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using imaging_test::BmpBytes;
using platform::MessageAnswer;
using ui::ImageSelectorExchange;
using uitest::ClickEntry;
using uitest::RunModal;
using uitest::WaitFor;

// Fill colour of the test bitmaps; the preview test turns it into a QColor to compare pixels
// against.
constexpr uint32_t Red = 0xFF0000;

class FrmImageLoadTest : public ::testing::Test {
protected:
    // Every helper below finds its control by object name through this lookup, so they all depend
    // on the names the dialog gives its children.
    template <class T> T* Control(const char* name) { return dialog.findChild<T*>(name); }
    QRadioButton* Radio(const char* name) { return Control<QRadioButton>(name); }
    QListView* FileList() { return Control<QListView>("FileListBox1"); }
    void Click(const char* name) { QTest::mouseClick(Control<QAbstractButton>(name), Qt::LeftButton); }
    bool ClickFile(const char* name) { return ClickEntry(*FileList(), name); }
    QImage Preview() { return Control<QWidget>("pntImage")->grab().toImage(); }
    // Gathers the caption of every message recorded so far, in recorded order. The list grows over
    // a whole test, so a test that shows the dialog more than once must slice off earlier entries.
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> captions;
        for (const auto& request : drives.messages.requests())
            captions.push_back(request.caption);
        return captions;
    }

    uitest::Drives drives;
    ui::TfrmImageLoad dialog;
};

// OtherPath is set to a folder no test uses as Path, so the duplicate-directory check on OK stays
// quiet unless a test overrides it.
ImageSelectorExchange Handed(const std::string& path, int sourceMode, int order = 0, int kind = 6)
{
    ImageSelectorExchange exchange;
    exchange.Path = path;
    exchange.SourceMode = sourceMode;
    exchange.Order = order;
    exchange.Kind = kind;
    exchange.OtherPath = "C:\\other";
    return exchange;
}

// An empty string from ClippedCaptions means no entry of the file-type combo is cut off.
TEST_F(FrmImageLoadTest, EveryFileTypeCaptionShowsWhole)
{
    ImageSelectorExchange exchange;
    RunModal(dialog, exchange,
             [&] { EXPECT_EQ(uitest::ClippedCaptions(*Control<QComboBox>("FilterComboBox1")), ""); });
}

// A file path with mode 1 opens with rdoSingle checked, the folder group disabled and the file
// list enabled and showing the handed file. Clicking another file and then Esc must leave path,
// mode, order and kind as handed, set only Cancelled, and raise no message.
TEST_F(FrmImageLoadTest, AHandedInFileOpensInSingleModeAndCancelWritesOnlyTheFlag)
{
    const std::string dog = drives.Write("pics/dog.bmp", BmpBytes(40, 30, Red));
    drives.Write("pics/cat.bmp", BmpBytes(40, 30, Red));
    ImageSelectorExchange exchange = Handed(dog, 1, 1, 4);
    RunModal(dialog, exchange, [&] {
        EXPECT_TRUE(Radio("rdoSingle")->isChecked());
        EXPECT_TRUE(Radio("rdoRandomImages")->isChecked());
        EXPECT_FALSE(Control<QGroupBox>("gbDirSelection")->isEnabled());
        EXPECT_TRUE(FileList()->isEnabled());
        // The selection may appear only once the list has filled, so the test polls for it rather
        // than reading it at once.
        EXPECT_TRUE(WaitFor([&] { return FileList()->currentIndex().data().toString() == "dog.bmp"; }));
        ASSERT_TRUE(ClickFile("cat.bmp"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(exchange.Cancelled);
    EXPECT_EQ(exchange.Path, dog);
    EXPECT_EQ(exchange.SourceMode, 1);
    EXPECT_EQ(exchange.Order, 1);
    EXPECT_EQ(exchange.Kind, 4);
    EXPECT_TRUE(drives.messages.requests().empty());
}

// Opens in mode 3 on a folder, switches to single mode and presses OK with no file chosen, which
// must raise one error and keep the dialog open. After a file is clicked, Return closes it with
// the folder joined to the file name and mode 1.
TEST_F(FrmImageLoadTest, AClickedFileComesBackWithTheKindHandedInAndTheDialogOwnsItsMessages)
{
    drives.Write("pics/dog.bmp", BmpBytes(40, 30, Red));
    ImageSelectorExchange exchange = Handed("C:\\pics", 3, 1, 5);
    exchange.MainImageTarget = true;
    RunModal(dialog, exchange, [&] {
        Click("rdoSingle");
        Click("butOK");
        ASSERT_TRUE(dialog.isVisible()) << "no file is selected yet";
        ASSERT_TRUE(ClickFile("dog.bmp"));
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    // The one recorded caption is the no-file error from the first OK, and its owner must be the
    // dialog itself.
    EXPECT_EQ(Captions(), std::vector<std::string>{"There has been an error!"});
    EXPECT_EQ(drives.messages.requests()[0].owner, &dialog);
    EXPECT_FALSE(exchange.Cancelled);
    EXPECT_EQ(exchange.Path, "C:\\pics\\dog.bmp");
    EXPECT_EQ(exchange.SourceMode, 1);
    EXPECT_EQ(exchange.Order, 1);
    EXPECT_EQ(exchange.Kind, 5) << "the folder kind held since the showing began in directory mode";
}

// Runs once with MainImageTarget set and once without. A folder handed in mode 3 opens in
// directory mode with the file list disabled. After switching to random order, OK returns the
// folder with mode 3, order 1, and kind 5 for the main-image target or 6 otherwise, whatever kind
// was handed (0 here).
TEST_F(FrmImageLoadTest, ADirectoryComesBackWithTheFolderKindOfItsTarget)
{
    drives.Write("pics/dog.bmp", BmpBytes(4, 4, Red));
    for (bool mainImage : {true, false}) {
        ImageSelectorExchange exchange = Handed("C:\\pics", 3, 0, 0);
        exchange.MainImageTarget = mainImage;
        RunModal(dialog, exchange, [&] {
            EXPECT_TRUE(Radio("rdoDirectory")->isChecked());
            EXPECT_FALSE(FileList()->isEnabled());
            EXPECT_TRUE(Radio("rdoAlphaImages")->isEnabled());
            // Waiting for the single row of dog.bmp makes sure the browser has read the folder
            // before OK is pressed.
            ASSERT_TRUE(WaitFor([&] { return FileList()->model()->rowCount(FileList()->rootIndex()) == 1; }));
            Click("rdoRandomImages");
            Click("butOK");
        });
        EXPECT_EQ(exchange.Path, "C:\\pics");
        EXPECT_EQ(exchange.SourceMode, 3);
        EXPECT_EQ(exchange.Order, 1);
        EXPECT_EQ(exchange.Kind, mainImage ? 5 : 6);
    }
    EXPECT_EQ(Captions(), std::vector<std::string>{});
}

// A folder equal to OtherPath keeps the dialog open with a duplicate error. One that differs only
// in letter case passes with no message, so the comparison is case-sensitive. An empty folder
// raises a question: No keeps the dialog open, Yes lets it close.
TEST_F(FrmImageLoadTest, OkChecksKeepTheDialogOpenUntilTheChoiceHolds)
{
    drives.Write("pics/dog.bmp", BmpBytes(4, 4, Red));
    const std::string empty = drives.Folder("empty");
    struct Case {
        std::string path;
        std::string other;
        MessageAnswer answer;
        std::vector<std::string> captions;
        bool closes;
    };
    const std::string duplicate = "There has been an error! Duplicate Directory!";
    const std::string emptyQuestion = "There may be a problem. Directory Empty.";
    for (const Case& c : {Case{"C:\\pics", "C:\\pics", MessageAnswer::Ok, {duplicate}, false},
                          Case{"C:\\pics", "c:\\PICS", MessageAnswer::Ok, {}, true},
                          Case{empty, "C:\\pics", MessageAnswer::No, {emptyQuestion}, false},
                          Case{empty, "C:\\pics", MessageAnswer::Yes, {emptyQuestion}, true}}) {
        SCOPED_TRACE(c.path + " beside " + c.other);
        // The recorder answers every question of this showing with the case's answer.
        drives.messages.answerWith(c.answer);
        // Messages pile up across the loop, so the count before this showing marks where its own
        // captions begin.
        const size_t before = drives.messages.requests().size();
        ImageSelectorExchange exchange = Handed(c.path, 3);
        exchange.OtherPath = c.other;
        bool closed = false;
        RunModal(dialog, exchange, [&] {
            // A predicate that never holds makes WaitFor just pause for its whole limit, letting
            // the dialog settle before OK is pressed.
            WaitFor([] { return false; }, 200);
            Click("butOK");
            closed = !dialog.isVisible();
        });
        // closed is sampled right after OK. A showing that OK left open ends cancelled, and in
        // every case the path comes back as handed.
        EXPECT_EQ(closed, c.closes);
        const std::vector<std::string> captions = Captions();
        EXPECT_EQ(std::vector<std::string>(captions.begin() + before, captions.end()), c.captions);
        EXPECT_EQ(exchange.Path, c.path);
        EXPECT_EQ(exchange.Cancelled, !c.closes);
    }
}

// SingleOnly disables all four mode and order radios, so a click on rdoDirectory is ignored and OK
// returns the handed file in mode 1. A second showing of the same dialog without the flag has the
// radios usable again.
TEST_F(FrmImageLoadTest, SingleOnlyLocksTheModesForOneShowingOnly)
{
    const std::string dog = drives.Write("pics/dog.bmp", BmpBytes(4, 4, Red));
    ImageSelectorExchange exchange = Handed(dog, 1);
    exchange.SingleOnly = true;
    RunModal(dialog, exchange, [&] {
        for (const char* name : {"rdoSingle", "rdoDirectory", "rdoAlphaImages", "rdoRandomImages"})
            EXPECT_FALSE(Radio(name)->isEnabled()) << name;
        Click("rdoDirectory");
        EXPECT_TRUE(Radio("rdoSingle")->isChecked());
        Click("butOK");
    });
    EXPECT_EQ(exchange.SourceMode, 1);
    EXPECT_EQ(exchange.Path, dog);

    ImageSelectorExchange next = Handed(dog, 1);
    RunModal(dialog, next, [&] {
        EXPECT_TRUE(Radio("rdoDirectory")->isEnabled());
        EXPECT_TRUE(Radio("rdoSingle")->isEnabled());
    });
}

// The first showing leaves the file browser in C:\pics. The second hands a file in a folder that
// does not exist: the dialog opens in single mode with the file list enabled and the browser still
// in C:\pics, and with no OK pressed the showing ends cancelled.
TEST_F(FrmImageLoadTest, AMissingPathOpensInSingleModeWhereTheListsWere)
{
    drives.Write("pics/dog.bmp", BmpBytes(4, 4, Red));
    ImageSelectorExchange first = Handed("C:\\pics", 3);
    RunModal(dialog, first, [&] { Click("butOK"); });
    ImageSelectorExchange second = Handed("C:\\gone\\dog.bmp", 1);
    RunModal(dialog, second, [&] {
        EXPECT_TRUE(Radio("rdoSingle")->isChecked());
        EXPECT_TRUE(FileList()->isEnabled());
        EXPECT_EQ(dialog.findChild<ui::TFileBrowser*>()->Directory(), "C:\\pics");
    });
    EXPECT_TRUE(second.Cancelled);
}

// A bitmap file of `left` colour in its first `split` columns and `right` in the others.
std::string TwoColourBmp(int width, int height, int split, QRgb left, QRgb right)
{
    // RGB32 carries no alpha, so the saved BMP holds plain colours; a split of 0 paints everything
    // `right`, and a split at or past the width paints everything `left`.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < split ? left : right);
    // The image is saved into memory through a QBuffer and returned as raw bytes for drives.Write.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    image.save(&buffer, "BMP");
    return bytes.toStdString();
}

// The preview box: what shows at a few points, for each drawing rule.
TEST_F(FrmImageLoadTest, ThePreviewCentresFitsTilesAndMasks)
{
    // The button face colour is what the preview shows where no picture is drawn.
    const QColor face = dialog.palette().color(QPalette::Button);
    const QColor red(Red);
    // The mask: black (image shows) on the left half, white (what is below shows) on the right.
    drives.Write("pics/masked.bmp", BmpBytes(40, 30, Red));
    // Same size as masked.bmp and split at column 20, so the mask's halves line up with the
    // picture's left and right halves.
    drives.Write("pics/masked.msk", TwoColourBmp(40, 30, 20, 0x000000, 0xFFFFFF));
    drives.Write("pics/small.bmp", BmpBytes(40, 30, Red));
    // At 400 by 200 this exceeds the 145 by 129 preview both ways and is scaled to fit. At full
    // width it is about 72 rows high and centred from about row 28, which leaves row 5 in the face
    // colour, tiled or not.
    drives.Write("pics/wide.bmp", BmpBytes(400, 200, Red));
    // Red where the preview box shows it tiled at its own size, blue beyond the box's width.
    drives.Write("pics/panorama.bmp", TwoColourBmp(400, 60, 145, Red, 0x0000FF));
    // Starts like a bitmap but cannot be decoded, to exercise the loading failure.
    drives.Write("pics/broken.bmp", "BM not a bitmap");

    struct Point {
        int x, y;
        QColor color;
    };
    struct Case {
        const char* file;
        bool tiling;
        std::vector<Point> points;
    };
    // Where the mask is white, the expected colour is the face and red combined bit by bit, not
    // either colour alone.
    const QColor faceOrRed(face.rgb() | red.rgb());
    for (const Case& c : {
             // small.bmp is centred in the box, covering columns about 52 to 92 and rows about 49
             // to 79. Untiled, only the centre is red; tiled, every point is. masked.bmp sits in
             // the same place, so column 60 is image column 8 under the mask's black half and
             // column 85 is image column 33 under its white half. For tiled panorama.bmp, red at
             // column 144 proves it is drawn unscaled, since shrinking 400 columns to 145 would
             // start blue near column 53. Red at row 124 shows it repeats below its 60 rows. A
             // failed load leaves black corners and face in the middle.
             Case{"small.bmp", false, {{72, 64, red}, {5, 5, face}, {140, 124, face}}},
             Case{"small.bmp", true, {{72, 64, red}, {5, 5, red}, {140, 124, red}}},
             Case{"wide.bmp", false, {{1, 64, red}, {143, 64, red}, {72, 5, face}}},
             Case{"wide.bmp", true, {{1, 64, red}, {143, 64, red}, {72, 5, face}}},
             Case{"panorama.bmp", true, {{72, 5, red}, {144, 5, red}, {144, 124, red}}},
             Case{"masked.bmp", false, {{60, 64, red}, {85, 64, faceOrRed}, {5, 5, face}}},
             Case{"broken.bmp", false, {{0, 0, Qt::black}, {144, 128, Qt::black}, {72, 64, face}}},
         }) {
        SCOPED_TRACE(std::string(c.file) + (c.tiling ? " tiled" : ""));
        ImageSelectorExchange exchange = Handed("C:\\pics\\" + std::string(c.file), 1);
        exchange.TilingPreview = c.tiling;
        RunModal(dialog, exchange, [&] {
            ASSERT_TRUE(ClickFile(c.file));
            const QImage preview = Preview();
            // The point coordinates rely on the preview being exactly 145 by 129 pixels.
            ASSERT_EQ(preview.size(), QSize(145, 129));
            for (const Point& p : c.points)
                EXPECT_EQ(preview.pixelColor(p.x, p.y), p.color) << p.x << "," << p.y;
        });
    }
    // Only broken.bmp raises a message across all seven cases.
    EXPECT_EQ(Captions().size(), 1u) << "the broken picture's loading error";
}

} // namespace
