// The pictures of the Quick Setup window: the check of the stored pictures, the two picture lists
// and the three boxes. The boxes are drawn into a bitmap of their size first and copied to the
// screen in one step, so they never flicker.
#include "imaging/BuiltInResources.h"
#include "imaging/ImageLoading.h"
#include "platform/Canvas.h"
#include "platform/CommonDialogs.h"
#include "platform/DriveTable.h"
#include "platform/MessageBox.h"
#include "platform/Screen.h"
#include "saver/compose/ScreenComposer.h"
#include "saver/compose/ScreenGeometry.h"
#include "settings/CodedValues.h"
#include "settings/ColorValue.h"
#include "ui/ConfigurationObjects.h"
#include "ui/FrmConfig.h"
#include "ui/FrmHint.h"
#include "ui/HintWindows.h"

#include <QComboBox>
#include <QPainter>
#include <QWidget>

namespace ui {

namespace {

namespace ImageKind = settings::ImageKind;
namespace SourceMode = settings::SourceMode;

// True only for the two kinds read from disk, which are the kinds that need a path check.
bool IsMetafileOrBitmap(int kind)
{
    return kind == ImageKind::MetafileFile || kind == ImageKind::BitmapFile;
}

// An off-screen picture of a box, filled with the button face.
struct BoxBitmap {
    // The whole bitmap is filled with the face colour, so any part a fitted or tiled picture
    // leaves uncovered shows the button face.
    BoxBitmap(const QWidget& box, platform::ColorRef face)
    {
        bitmap.SetSize(box.width(), box.height());
        bitmap.Canvas().FillRect(bitmap.Image().rect(), face);
    }
    platform::TCanvas& Canvas() { return bitmap.Canvas(); }
    platform::TBitmap bitmap;
};

// While the Screen Designer drives the saver, a box shows an outlined button face.
void PaintDesignerPlaceholder(QWidget& box)
{
    // The rectangle is one pixel smaller on the right and bottom, so the one-pixel outline stays
    // inside the widget.
    QPainter painter(&box);
    painter.setPen(Qt::black);
    painter.setBrush(box.palette().color(QPalette::Button));
    painter.drawRect(box.rect().adjusted(0, 0, -1, -1));
}

void CopyToBox(QWidget& box, const platform::TBitmap& bitmap)
{
    // The bitmap already has the box's size, so it is drawn once at 0,0 without scaling; the
    // temporary painter ends with the statement.
    QPainter(&box).drawImage(0, 0, bitmap.Image());
}

} // namespace

// The two slots are checked independently; a failure in one does not touch the other.
void TfrmConfig::CheckStoredPictures()
{
    CheckStoredMainImage();
    CheckStoredBackground();
}

// Checks the stored main picture against the disk and loads it into the shared drawing objects.
// Any path that cannot be used sets the kind to None.
void TfrmConfig::CheckStoredMainImage()
{
    saver::TDrawingObjects& drawing = objects_.Drawing;
    const std::string& path = settings_.MainImageName;
    // Resets the kind, the list number and the list selection together, so all three agree on
    // "None".
    const auto fallBackToNone = [this] {
        settings_.FileType = ImageKind::None;
        settings_.ImageListNo = 0;
        SelectQuietly(cboImages, 0);
    };
    // A full path cannot name a built-in resource, so such a record becomes None and nothing is
    // loaded.
    if (settings_.FileType == ImageKind::BuiltIn) {
        if (imaging::IsFullPath(path))
            settings_.FileType = ImageKind::None;
        else
            imaging::LoadResourceMetafile(path, drawing.MainMetafile);
    } else if (IsMetafileOrBitmap(settings_.FileType) &&
               settings_.MainSingleFileOrDirectory == SourceMode::Directory) {
        // For a folder, the box shows the built-in "folder" metafile, and the kind becomes
        // MetafileFile so that PaintCurrentImage draws that metafile.
        if (platform::ExistingHostPath(path, platform::EntryKind::Folder)) {
            settings_.FileType = ImageKind::MetafileFile;
            imaging::LoadResourceMetafile("folder", drawing.MainMetafile);
            pntImage->setToolTip(QString::fromStdString(path));
        } else {
            fallBackToNone();
            // The source mode goes back as well, so the next check does not treat the path as a
            // folder again.
            settings_.MainSingleFileOrDirectory = SourceMode::BuiltInOrNone;
            ShowMissing("directory", path);
        }
    } else if (IsMetafileOrBitmap(settings_.FileType)) {
        if (platform::ExistingHostPath(path)) {
            // The palette is cleared before loading, so a failed load keeps no palette from an
            // earlier picture.
            drawing.MainPalette.clear();
            // LoadImageFile returns the kind it actually loaded, or zero or less on failure. The
            // returned kind replaces the stored one, so a stored kind that differs from the file's
            // content is corrected.
            const int kind = imaging::LoadImageFile(path, drawing.MainBitmap, drawing.MainMetafile, true,
                                                    imaging::OptionsOf(settings_, platform::ScreenSize()));
            if (kind <= 0) {
                fallBackToNone();
            } else {
                settings_.FileType = kind;
                // The palette is taken only after FileType is set, because TakeMainPalette tests
                // FileType.
                TakeMainPalette();
                pntImage->setToolTip(QString::fromStdString(path));
            }
        } else {
            fallBackToNone();
            ShowMissing("file", path);
        }
    }
}

void TfrmConfig::CheckStoredBackground()
{
    saver::TDrawingObjects& drawing = objects_.Drawing;
    const std::string& path = settings_.BackgroundName;
    // The list is set to the stored number first, so the branches below only touch it on failure.
    SelectQuietly(cboBackgnd, settings_.BackgroundImageListNo);
    const auto fallBackToNone = [this] {
        settings_.BackgroundFileType = ImageKind::None;
        settings_.BackgroundImageListNo = 0;
        SelectQuietly(cboBackgnd, 0);
    };
    if (settings_.BackgroundFileType == ImageKind::BuiltIn) {
        // Built-in tiles are GIFs loaded into the bitmap. The palette is cleared first and taken
        // again after the load.
        drawing.BackgroundPalette.clear();
        if (imaging::IsFullPath(path)) {
            settings_.BackgroundFileType = ImageKind::None;
            return;
        }
        // The list decides which tile; a number beyond the list leaves the stored name to decide.
        const int index = settings_.BackgroundImageListNo;
        // For example, with five names, number 3 loads backgroundNames_[3], while number 7 or -1
        // loads the stored BackgroundName.
        const bool listed = index >= 0 && index < static_cast<int>(backgroundNames_.size());
        imaging::LoadResourceGif(listed ? backgroundNames_[index] : path, drawing.BackgroundBitmap);
        TakeBackgroundPalette();
    } else if (IsMetafileOrBitmap(settings_.BackgroundFileType) &&
               settings_.BKSingleFileOrDirectory == SourceMode::Directory) {
        if (platform::ExistingHostPath(path, platform::EntryKind::Folder)) {
            drawing.BackgroundPalette.clear();
            // BitmapFile makes the painters use BackgroundBitmap, which now holds the folder GIF.
            settings_.BackgroundFileType = ImageKind::BitmapFile;
            imaging::LoadResourceGif("folderGIF", drawing.BackgroundBitmap);
            TakeBackgroundPalette();
            pntBackgrnd->setToolTip(QString::fromStdString(path));
        } else {
            // The list shows "None" as it does for a missing file.
            fallBackToNone();
            settings_.BKSingleFileOrDirectory = SourceMode::BuiltInOrNone;
            ShowMissing("directory", path);
        }
    } else if (IsMetafileOrBitmap(settings_.BackgroundFileType)) {
        if (platform::ExistingHostPath(path)) {
            drawing.BackgroundPalette.clear();
            // Unlike the main picture, the background's options are built without the screen size.
            const int kind =
                imaging::LoadImageFile(path, drawing.BackgroundBitmap, drawing.BackgroundMetafile, true,
                                       imaging::OptionsOf(settings_));
            if (kind <= 0) {
                fallBackToNone();
            } else {
                settings_.BackgroundFileType = kind;
                pntBackgrnd->setToolTip(QString::fromStdString(path));
                // The kind is set before the palette is taken, because TakeBackgroundPalette tests
                // it.
                TakeBackgroundPalette();
            }
        } else {
            fallBackToNone();
            ShowMissing("file", path);
        }
    }
}

void TfrmConfig::ShowMissing(const char* what, const std::string& path)
{
    // `what` is "directory" or "file"; any other text gets the image wording and title. The box is
    // modal to this window.
    const bool directory = std::string(what) == "directory";
    platform::ShowMessage({std::string("The ") + what + " that was choosen from your hard drive \"" + path +
                               "\" is now missing. You will need to find it again or use a different " +
                               (directory ? "directory." : "image."),
                           directory ? "There has been an error! Missing directory!"
                                     : "There has been an error! Missing Image!",
                           platform::MessageIcon::Exclamation, platform::MessageButtons::Ok, this});
}

// On a display of 256 colours an 8-bit bitmap lends its palette to the slot; elsewhere the slot
// has none.
void TfrmConfig::TakeMainPalette()
{
    saver::TDrawingObjects& drawing = objects_.Drawing;
    // Clearing first means an old palette never survives a switch to a metafile or to a display
    // with more colours.
    drawing.MainPalette.clear();
    if (lowColour_ && settings_.FileType == ImageKind::BitmapFile)
        drawing.MainPalette = drawing.MainBitmap.Palette();
}

void TfrmConfig::TakeBackgroundPalette()
{
    saver::TDrawingObjects& drawing = objects_.Drawing;
    drawing.BackgroundPalette.clear();
    // Any kind other than MetafileFile takes the bitmap's palette, so built-in tiles as well as
    // bitmap files.
    if (lowColour_ && settings_.BackgroundFileType != ImageKind::MetafileFile)
        drawing.BackgroundPalette = drawing.BackgroundBitmap.Palette();
}

void TfrmConfig::SelectQuietly(QComboBox* box, int index)
{
    // An index outside the list selects nothing (-1); for example, index 9 in a list of six. The
    // change handlers return at once on -1, so this reloads nothing.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

// Off the designer, the main picture is drawn fitted into the box with saver::FitRect. None or any
// other kind leaves the plain button face.
void TfrmConfig::PaintCurrentImage()
{
    if (DesignerOn()) {
        PaintDesignerPlaceholder(*pntImage);
        return;
    }
    const saver::TDrawingObjects& drawing = objects_.Drawing;
    BoxBitmap box(*pntImage, platform::ToColorRef(palette().color(QPalette::Button)));
    // Palettes are realized on the off-screen canvas before anything is drawn on it.
    drawing.RealizePalettes(box.Canvas(), settings_);
    const int width = pntImage->width();
    const int height = pntImage->height();
    switch (settings_.FileType) {
    case ImageKind::BuiltIn:
    case ImageKind::MetafileFile:
        if (!drawing.MainMetafile.Empty())
            box.Canvas().StretchDraw(
                saver::FitRect(width, height, drawing.MainMetafile.Width(), drawing.MainMetafile.Height())
                    .ToQRect(),
                drawing.MainMetafile);
        break;
    case ImageKind::BitmapFile:
        if (!drawing.MainBitmap.Empty())
            saver::DrawMaskedBitmap(
                box.Canvas(), drawing.MainBitmap, settings_.MainImageName,
                saver::FitRect(width, height, drawing.MainBitmap.Width(), drawing.MainBitmap.Height())
                    .ToQRect(),
                true);
        break;
    default:
        break;
    }
    CopyToBox(*pntImage, box.bitmap);
}

void TfrmConfig::PaintCurrentBackground()
{
    if (DesignerOn()) {
        PaintDesignerPlaceholder(*pntBackgrnd);
        return;
    }
    // A solid colour is one fill straight onto the widget, so it needs no off-screen bitmap.
    if (settings_.BackgroundFileType == ImageKind::SolidColor) {
        QPainter(pntBackgrnd)
            .fillRect(pntBackgrnd->rect(),
                      platform::ToQColor(settings::ColorValue(settings_.BackgroundColor, 0)));
        return;
    }
    const saver::TDrawingObjects& drawing = objects_.Drawing;
    BoxBitmap box(*pntBackgrnd, platform::ToColorRef(palette().color(QPalette::Button)));
    drawing.RealizePalettes(box.Canvas(), settings_);
    const int width = pntBackgrnd->width();
    const int height = pntBackgrnd->height();
    const int kind = settings_.BackgroundFileType;
    const bool metafile = kind == ImageKind::MetafileFile;
    // None, and any kind not named here, leave the button face.
    if (metafile || kind == ImageKind::BuiltIn || kind == ImageKind::BitmapFile) {
        const int pictureWidth =
            metafile ? drawing.BackgroundMetafile.Width() : drawing.BackgroundBitmap.Width();
        const int pictureHeight =
            metafile ? drawing.BackgroundMetafile.Height() : drawing.BackgroundBitmap.Height();
        // A picture larger than the box in either direction is scaled down to fit; otherwise it is
        // tiled at its own size. For example, a 100x80 box fits a 120x60 picture but tiles a 32x32
        // one.
        if (pictureWidth > width || pictureHeight > height) {
            const QRect fit = saver::FitRect(width, height, pictureWidth, pictureHeight).ToQRect();
            if (metafile)
                box.Canvas().StretchDraw(fit, drawing.BackgroundMetafile);
            else
                box.Canvas().StretchDraw(fit, drawing.BackgroundBitmap);
        } else {
            saver::TileGraphic(box.Canvas(), drawing.BackgroundBitmap, drawing.BackgroundMetafile, width,
                               kind, height);
        }
    }
    CopyToBox(*pntBackgrnd, box.bitmap);
}

void TfrmConfig::PaintPreview()
{
    // 25 points at 96 pixels per inch gives 25*96/72 = 33.3, rounded to a 33-pixel font. The three
    // words are drawn at y 2, 40 and 80.
    if (DesignerOn()) {
        PaintDesignerPlaceholder(*pntPreview);
        QPainter painter(pntPreview);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(qRound(25 * 96 / 72.0));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::Dark));
        const int width = pntPreview->width();
        const std::pair<const char*, int> lines[] = {{"Screen", 2}, {"Designer", 40}, {"Active", 80}};
        for (const auto& [word, y] : lines)
            painter.drawText(QRect(0, y, width, painter.fontMetrics().height()),
                             Qt::AlignHCenter | Qt::AlignTop, word);
        return;
    }
    const saver::TDrawingObjects& drawing = objects_.Drawing;
    // Nothing is drawn until Compose has produced a composition.
    if (drawing.Composition.Empty())
        return;
    BoxBitmap box(*pntPreview, 0);
    drawing.RealizePalettes(box.Canvas(), settings_);
    // The whole composition is stretched to the box's rectangle, so the preview takes the box's
    // proportions.
    box.Canvas().StretchDraw(pntPreview->rect(), drawing.Composition);
    CopyToBox(*pntPreview, box.bitmap);
}

// The saver's own composer builds the picture from the current settings. repaint() then paints at
// once rather than queuing an update.
void TfrmConfig::RefreshPreview()
{
    objects_.Drawing.Compose(settings_);
    pntPreview->repaint();
}

// Items: 0 is None, 1 loads your own picture, and 2 onwards are built-in names kept in the
// parallel imageNames_.
void TfrmConfig::cboImagesChange(int index)
{
    if (index < 0)
        return;
    saver::TDrawingObjects& drawing = objects_.Drawing;
    bool cancelled = false;
    pntImage->setToolTip(QString());
    if (index == 0) {
        settings_.FileType = ImageKind::None;
        settings_.MainSingleFileOrDirectory = SourceMode::BuiltInOrNone;
        pntImage->update();
        RefreshPreview();
    } else if (index == 1) {
        // On a failed load LoadOwnPicture sets `index` to 0, so "None" is the number recorded
        // below.
        cancelled = !LoadOwnPicture(ImageSlot::Main, index);
    } else {
        const std::string& name = imageNames_[static_cast<size_t>(index)];
        imaging::LoadResourceMetafile(name, drawing.MainMetafile);
        settings_.FileType = ImageKind::BuiltIn;
        // Choosing a built-in picture resets the order and source mode, so earlier directory
        // settings no longer apply.
        settings_.MainDirRandomOrSort = settings::DirectoryOrder::Alphabetical;
        settings_.MainSingleFileOrDirectory = SourceMode::BuiltInOrNone;
        settings_.MainImageName = name;
        pntImage->update();
    }
    // After a cancel the stored list number stays as it was, matching the selection LoadOwnPicture
    // put back.
    if (cancelled)
        return;
    settings_.ImageListNo = index;
    // For None the preview was already refreshed in the first branch.
    if (settings_.FileType > ImageKind::None)
        RefreshPreview();
}

// "Load your own...": false when the selector was cancelled. A picture that does not load puts
// the list back on "None" (`index` 0).
bool TfrmConfig::LoadOwnPicture(ImageSlot slot, int& index)
{
    const bool main = slot == ImageSlot::Main;
    QComboBox* list = main ? cboImages : cboBackgnd;
    // The selector's result is copied back into settings_ before it is checked, so the loaders
    // below read the chosen path from settings_.
    ImageSelectorExchange exchange = FillImageSelectorExchange(settings_, slot);
    objects_.ImageSelector.ShowModal(exchange);
    CopyBackImageSelectorExchange(exchange, slot, settings_);
    if (exchange.Cancelled) {
        // A cancel puts the list back on the number stored for this slot.
        SelectQuietly(list, main ? settings_.ImageListNo : settings_.BackgroundImageListNo);
    } else if (!(main ? LoadMainFromSelector() : LoadBackgroundFromSelector())) {
        index = 0;
        SelectQuietly(list, index);
        RefreshPreview();
    }
    (main ? pntImage : pntBackgrnd)->update();
    return !exchange.Cancelled;
}

bool TfrmConfig::LoadMainFromSelector()
{
    saver::TDrawingObjects& drawing = objects_.Drawing;
    const std::string& path = settings_.MainImageName;
    // A name that is not a full path is a built-in picture, so nothing is loaded and the call
    // counts as success.
    if (!imaging::IsFullPath(path))
        return true;
    if (settings_.MainSingleFileOrDirectory == SourceMode::Directory) {
        imaging::LoadResourceMetafile("folder", drawing.MainMetafile);
        return true;
    }
    drawing.MainPalette.clear();
    const int kind = imaging::LoadImageFile(path, drawing.MainBitmap, drawing.MainMetafile, true,
                                            imaging::OptionsOf(settings_, platform::ScreenSize()));
    // Zero or less from the loader means failure; the caller then shows "None".
    if (kind <= ImageKind::None) {
        settings_.FileType = ImageKind::None;
        return false;
    }
    settings_.FileType = kind;
    pntImage->setToolTip(QString::fromStdString(path));
    // On a 256-colour display a bitmap brings a hint and lends its palette.
    if (kind == ImageKind::BitmapFile && lowColour_) {
        Show256ColourHint();
        TakeMainPalette();
    }
    return true;
}

void TfrmConfig::Show256ColourHint()
{
    ShowHint(HColorHint(), this);
}

// Items: 0 is None, 1 loads your own picture, 2 picks a solid colour, and 3 onwards are built-in
// tiles kept in the parallel backgroundNames_.
void TfrmConfig::cboBackgndChange(int index)
{
    if (index < 0)
        return;
    saver::TDrawingObjects& drawing = objects_.Drawing;
    bool cancelled = false;
    pntBackgrnd->setToolTip(QString());
    if (index == 0) {
        settings_.BackgroundFileType = ImageKind::None;
        settings_.BKSingleFileOrDirectory = SourceMode::BuiltInOrNone;
        pntBackgrnd->update();
        RefreshPreview();
    } else if (index == 1) {
        cancelled = !LoadOwnPicture(ImageSlot::Background, index);
    } else if (index == 2) {
        // The dialog starts with no colour chosen and with the custom colours kept in the
        // settings. A cancel restores the selection and returns before the list number is stored.
        const auto chosen = platform::ShowColorDialog(
            {std::nullopt, platform::CustomColorsFromList(settings_.CustomColors), this});
        if (!chosen) {
            SelectQuietly(cboBackgnd, settings_.BackgroundImageListNo);
            return;
        }
        settings_.CustomColors = platform::CustomColorList(chosen->customColors);
        // The colour is stored as the decimal text of the chosen value, with the updated custom
        // colours saved beside it.
        settings_.BackgroundColor = std::to_string(chosen->color);
        settings_.BackgroundFileType = ImageKind::SolidColor;
        settings_.BKSingleFileOrDirectory = SourceMode::BuiltInOrNone;
        pntBackgrnd->update();
    } else {
        drawing.BackgroundPalette.clear();
        const std::string& name = backgroundNames_[static_cast<size_t>(index)];
        imaging::LoadResourceGif(name, drawing.BackgroundBitmap);
        settings_.BackgroundName = name;
        settings_.BackgroundFileType = ImageKind::BuiltIn;
        settings_.BKDirRandomOrSort = settings::DirectoryOrder::Alphabetical;
        settings_.BKSingleFileOrDirectory = SourceMode::BuiltInOrNone;
        TakeBackgroundPalette();
        pntBackgrnd->update();
    }
    if (cancelled)
        return;
    settings_.BackgroundImageListNo = index;
    if (settings_.BackgroundFileType > ImageKind::None)
        RefreshPreview();
}

bool TfrmConfig::LoadBackgroundFromSelector()
{
    saver::TDrawingObjects& drawing = objects_.Drawing;
    const std::string& path = settings_.BackgroundName;
    if (!imaging::IsFullPath(path))
        return true;
    // The palette is cleared for both branches. The TakeBackgroundPalette at the end covers the
    // folder GIF and a loaded file alike.
    drawing.BackgroundPalette.clear();
    if (settings_.BKSingleFileOrDirectory == SourceMode::Directory) {
        imaging::LoadResourceGif("folderGIF", drawing.BackgroundBitmap);
    } else {
        const int kind = imaging::LoadImageFile(path, drawing.BackgroundBitmap, drawing.BackgroundMetafile,
                                                true, imaging::OptionsOf(settings_));
        if (kind <= ImageKind::None) {
            settings_.BackgroundFileType = ImageKind::None;
            return false;
        }
        settings_.BackgroundFileType = kind;
        pntBackgrnd->setToolTip(QString::fromStdString(path));
    }
    TakeBackgroundPalette();
    return true;
}

} // namespace ui
