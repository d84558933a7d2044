/*
 * Runs the image-or-folder chooser over an ImageSelectorExchange. ShowModal stores the exchange,
 * and the show started by exec runs FormShow, which resets the controls and moves them and the
 * file browser to the path handed in. Clicking a file or switching the mode radio buttons reloads
 * previewBitmap_ or previewMetafile_ and records its kind. PaintSelection then renders the preview
 * into the selection_ bitmap, which the event filter paints onto pntImage. OK checks the choice
 * and writes it back into the exchange, while Cancel, Escape and the close box go through
 * butCancelClick and set Cancelled.
 */
#include "ui/FrmImageLoad.h"

#include "imaging/BuiltInResources.h"
#include "imaging/ImageLoading.h"
#include "platform/Canvas.h"
#include "platform/DriveTable.h"
#include "platform/MessageBox.h"
#include "saver/compose/ScreenComposer.h"
#include "saver/compose/ScreenGeometry.h"
#include "settings/CodedValues.h"
#include "ui/DialogStyle.h"
#include "ui/DirectoryListBox.h"
#include "ui/DriveComboBox.h"
#include "ui/FileBrowser.h"
#include "ui/FileListBox.h"
#include "ui/FilterComboBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace ui {

namespace {

// ImageMask is handed to the file browser as its mask; ImageFilter alternates captions and masks
// separated by '|' for the filter box.
constexpr const char* ImageMask = "*.BMP;*.GIF;*.JPG;*.JPEG;*.WMF;*.EMF";
constexpr const char* ImageFilter =
    "Bitmaps & Metafiles (*.*)|*.BMP;*.GIF;*.JPG;*.JPEG;*.WMF;*.EMF|BMP files (*.bmp)|*.bmp|"
    "JPG files (*.jpg)|*.jpg;*.jpeg|GIF files (*.gif)|*.gif|Metafiles (*.wmf)|*.wmf|"
    "Enhanced Metafiles (*.emf)|*.emf|All files (*.*)|*.*";

void ShowError(QWidget* owner, const std::string& caption, const std::string& text)
{
    platform::ShowMessage(
        {text, caption, platform::MessageIcon::Exclamation, platform::MessageButtons::Ok, owner});
}

} // namespace

// The widgets built here take the dialog or one of its group boxes as parent; the browser's drive,
// folder, file and filter boxes are placed into this dialog's grid below.
TfrmImageLoad::TfrmImageLoad(QWidget* parent)
    : QDialog(parent), browser_(new TFileBrowser(this, ImageMask, ImageFilter)),
      gbImageSelect(new QGroupBox("Image Selection Mode", this)),
      rdoSingle(new QRadioButton("Select a single image", gbImageSelect)),
      rdoDirectory(new QRadioButton("Select a directory full of Images", gbImageSelect)),
      gbDirSelection(new QGroupBox("Directory Selection Options", this)),
      rdoAlphaImages(new QRadioButton("Show images in alphabetical order", gbDirSelection)),
      rdoRandomImages(new QRadioButton("Show images in random order", gbDirSelection)),
      pntImage(new QWidget(this)), butOK(new QPushButton("OK", this)),
      butCancel(new QPushButton("Cancel", this))
{
    SetDialogFrame(*this);
    gbImageSelect->setObjectName("gbImageSelect");
    rdoSingle->setObjectName("rdoSingle");
    rdoDirectory->setObjectName("rdoDirectory");
    gbDirSelection->setObjectName("gbDirSelection");
    rdoAlphaImages->setObjectName("rdoAlphaImages");
    rdoRandomImages->setObjectName("rdoRandomImages");
    pntImage->setObjectName("pntImage");
    butOK->setObjectName("butOK");
    butCancel->setObjectName("butCancel");
    setWindowTitle("Image or Directory Selector");
    rdoSingle->setToolTip("Select a single image to use in your screen saver");
    rdoDirectory->setToolTip("Select a directory full of images the screen saver can display");
    // This is the starting state before any showing: single-image mode with alphabetical order.
    // FormShow resets both on every showing.
    rdoSingle->setChecked(true);
    rdoAlphaImages->setChecked(true);
    pntImage->setToolTip("View selected image");
    pntImage->setFixedSize(145, 129);
    // The filter sends pntImage's paint events to pntImagePaint, which copies the cached
    // selection_ bitmap.
    pntImage->installEventFilter(this);
    butOK->setDefault(true);

    auto* modeLayout = new QVBoxLayout(gbImageSelect);
    modeLayout->addWidget(rdoSingle);
    modeLayout->addWidget(rdoDirectory);
    auto* orderLayout = new QVBoxLayout(gbDirSelection);
    orderLayout->addWidget(rdoAlphaImages);
    orderLayout->addWidget(rdoRandomImages);

    browser_->DriveComboBox1->setMinimumWidth(145);
    browser_->DirectoryListBox1->setMinimumSize(145, 97);
    browser_->FileListBox1->setMinimumSize(145, 153);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(butOK);
    buttons->addWidget(butCancel);
    // Column 0 holds the drive box, the folder list across rows 1–2, the file list and the filter
    // box. Columns 1–2 hold the two group boxes, then the buttons beside the preview box in rows
    // 3–4. Rows 1 and 3 and column 0 take any spare space.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(browser_->DriveComboBox1, 0, 0);
    layout->addWidget(browser_->DirectoryListBox1, 1, 0, 2, 1);
    layout->addWidget(browser_->FileListBox1, 3, 0);
    layout->addWidget(browser_->FilterComboBox1, 4, 0);
    layout->addWidget(gbImageSelect, 0, 1, 2, 2);
    layout->addWidget(gbDirSelection, 2, 1, 1, 2);
    layout->addLayout(buttons, 3, 1, 2, 1);
    layout->addWidget(pntImage, 3, 2, 2, 1, Qt::AlignBottom | Qt::AlignRight);
    layout->setRowStretch(1, 1);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(0, 1);

    connect(browser_->FileListBox1, &TFileListBox::fileClicked, this, &TfrmImageLoad::FileListBox1Click);
    // toggled also fires for the button being unchecked, so only the button turning on runs its
    // handler. It also fires when code calls setChecked, so the setChecked calls in FormShow run
    // these handlers too.
    connect(rdoSingle, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rdoSingleClick();
    });
    connect(rdoDirectory, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rdoDirectoryClick();
    });
    connect(butOK, &QPushButton::clicked, this, &TfrmImageLoad::butOKClick);
    connect(butCancel, &QPushButton::clicked, this, &TfrmImageLoad::butCancelClick);
}

TfrmImageLoad::~TfrmImageLoad() = default;

void TfrmImageLoad::ShowModal(ImageSelectorExchange& exchange)
{
    // exchange_ is set only while the dialog runs; showEvent, PreviewOptions, LoadFolderPicture
    // and PaintSelection treat null as having no exchange.
    exchange_ = &exchange;
    platform::ScopedModalOwner owner(this);
    // FixClientSize is given 379×328 before the dialog is centred, so the centring uses that size.
    FixClientSize(*this, QSize(379, 328));
    CentreOnScreen(*this);
    exec();
    exchange_ = nullptr;
}

void TfrmImageLoad::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimizing;
    // only the show started by exec reloads the dialog from the exchange.
    if (exchange_ && !event->spontaneous())
        FormShow();
}

void TfrmImageLoad::FormShow()
{
    const ImageSelectorExchange& in = *exchange_;
    previewKind_ = 0;
    exchange_->Cancelled = false;
    // resultKind_ starts as the kind handed in. It keeps that value when the path is neither an
    // existing file in single mode nor an existing folder in directory mode.
    resultKind_ = in.Kind;

    // Single-only showings must not leave the mode buttons disabled for the next caller.
    rdoSingle->setEnabled(true);
    rdoDirectory->setEnabled(true);
    // Checking rdoSingle here can fire its toggled handler, which reloads the preview from the
    // browser's current file. The order group is then disabled again until directory mode is
    // chosen.
    rdoSingle->setChecked(true);
    rdoAlphaImages->setChecked(true);
    SetOrderEnabled(false);

    (in.Order != 0 ? rdoRandomImages : rdoAlphaImages)->setChecked(true);

    // Only an existing file in single mode moves the browser. The picture is loaded here with the
    // preview options, and its kind becomes both the preview kind and the result kind.
    if (in.SourceMode == settings::SourceMode::SingleFile &&
        platform::ExistingHostPath(in.Path, platform::EntryKind::File)) {
        rdoSingle->setChecked(true);
        browser_->ShowFile(in.Path);
        previewKind_ = resultKind_ =
            imaging::LoadImageFile(in.Path, previewBitmap_, previewMetafile_, false, PreviewOptions());
        SetOrderEnabled(false);
    }
    if (in.SourceMode == settings::SourceMode::Directory &&
        platform::ExistingHostPath(in.Path, platform::EntryKind::Folder)) {
        // Checking rdoDirectory runs rdoDirectoryClick through toggled, which disables the file
        // list, enables the order group and paints the folder picture; the picture is then loaded
        // again here.
        rdoDirectory->setChecked(true);
        browser_->ShowDirectory(in.Path);
        previewKind_ = resultKind_ = LoadFolderPicture();
    }
    // SingleOnly disables the mode and order buttons only after the path has been applied, so the
    // dialog stays in whatever mode the code above chose.
    if (in.SingleOnly) {
        rdoSingle->setEnabled(false);
        rdoDirectory->setEnabled(false);
        rdoAlphaImages->setEnabled(false);
        rdoRandomImages->setEnabled(false);
    }
    PaintSelection();
}

void TfrmImageLoad::SetOrderEnabled(bool enabled)
{
    gbDirSelection->setEnabled(enabled);
    rdoAlphaImages->setEnabled(enabled);
    rdoRandomImages->setEnabled(enabled);
}

// The preview box shows a picture larger than itself fitted, so such a picture is decoded only at
// the reduced size the box needs. A tiled picture is drawn at its own size unless it is larger in
// both directions, which only its full size tells.
imaging::DecodeOptions TfrmImageLoad::PreviewOptions() const
{
    if (exchange_ && exchange_->TilingPreview)
        return {};
    return {.screen = pntImage->size()};
}

int TfrmImageLoad::LoadFolderPicture()
{
    // The main-image target gets the folder picture as a metafile, and any other target gets it as
    // a GIF bitmap. The returned kind tells PaintSelection which of the two preview members to
    // draw.
    if (exchange_ && exchange_->MainImageTarget) {
        imaging::LoadResourceMetafile("folder", previewMetafile_);
        return settings::ImageKind::MetafileFile;
    }
    imaging::LoadResourceGif("folderGIF", previewBitmap_);
    return settings::ImageKind::BitmapFile;
}

void TfrmImageLoad::FileListBox1Click()
{
    if (!rdoSingle->isChecked())
        return;
    previewKind_ = imaging::LoadImageFile(browser_->FileName(), previewBitmap_, previewMetafile_, true,
                                          PreviewOptions());
    PaintSelection();
}

void TfrmImageLoad::rdoSingleClick()
{
    SetOrderEnabled(false);
    browser_->FileListBox1->setEnabled(true);
    const std::string file = browser_->FileName();
    // With no file chosen, the box is filled with the button colour and left without the black
    // frame PaintSelection would draw.
    if (file.empty()) {
        selection_.SetSize(pntImage->width(), pntImage->height());
        selection_.Canvas().FillRect(selection_.Image().rect(),
                                     platform::ToColorRef(palette().color(QPalette::Button)));
        pntImage->update();
        return;
    }
    previewKind_ = imaging::LoadImageFile(file, previewBitmap_, previewMetafile_, true, PreviewOptions());
    PaintSelection();
}

void TfrmImageLoad::rdoDirectoryClick()
{
    browser_->FileListBox1->setEnabled(false);
    previewKind_ = resultKind_ = LoadFolderPicture();
    SetOrderEnabled(true);
    PaintSelection();
}

void TfrmImageLoad::PaintSelection()
{
    const int boxWidth = pntImage->width();
    const int boxHeight = pntImage->height();
    selection_.SetSize(boxWidth, boxHeight);
    platform::TCanvas& canvas = selection_.Canvas();
    canvas.copyMode = platform::CopyMode::SrcCopy;
    canvas.FillRect(QRect(0, 0, boxWidth, boxHeight),
                    platform::ToColorRef(palette().color(QPalette::Button)));

    const std::string file = browser_->FileName();
    const bool directory = rdoDirectory->isChecked();
    bool drawn = false;
    // Nothing is drawn when single mode has no file, or when the member for the loaded kind is
    // empty; the box then gets a one-pixel black frame.
    if (!file.empty() || directory) {
        const bool tiling = exchange_ && exchange_->TilingPreview;
        if (previewKind_ == settings::ImageKind::MetafileFile && !previewMetafile_.Empty()) {
            const int w = previewMetafile_.Width();
            const int h = previewMetafile_.Height();
            // A picture smaller than the box in both directions goes through CentreRect, and any
            // other goes through FitRect. In the fixed 145×129 box, a 100×80 picture takes the
            // first and a 300×100 picture the second.
            const saver::TRect r = w < boxWidth && h < boxHeight
                                       ? saver::CentreRect(boxWidth, boxHeight, w, h)
                                       : saver::FitRect(boxWidth, boxHeight, w, h);
            canvas.StretchDraw(r.ToQRect(), previewMetafile_);
            drawn = true;
        } else if (previewKind_ == settings::ImageKind::BitmapFile && !previewBitmap_.Empty()) {
            const int w = previewBitmap_.Width();
            const int h = previewBitmap_.Height();
            // A tiled single file is fitted only when it exceeds the box in both directions, as a
            // 200×200 picture does; a 200×50 picture is tiled at its own size. The folder picture
            // is never tiled.
            if (tiling && !directory) {
                if (w > boxWidth && h > boxHeight)
                    canvas.StretchDraw(saver::FitRect(boxWidth, boxHeight, w, h).ToQRect(), previewBitmap_);
                else
                    saver::TileGraphic(canvas, previewBitmap_, previewMetafile_, boxWidth,
                                       settings::ImageKind::BitmapFile, boxHeight);
            } else {
                // This is the same centre-or-fit choice as for metafiles; the last argument is
                // true exactly when FitRect is used.
                const bool small = w < boxWidth && h < boxHeight;
                const saver::TRect r = small ? saver::CentreRect(boxWidth, boxHeight, w, h)
                                             : saver::FitRect(boxWidth, boxHeight, w, h);
                // The mask belongs to the chosen file; the folder picture has none.
                saver::DrawMaskedBitmap(canvas, previewBitmap_, directory ? std::string() : file, r.ToQRect(),
                                        !small);
            }
            drawn = true;
        }
    }
    if (!drawn) {
        QPainter painter(&selection_.Image());
        painter.setPen(Qt::black);
        painter.drawRect(0, 0, boxWidth - 1, boxHeight - 1);
    }
    pntImage->update();
}

bool TfrmImageLoad::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops pntImage's own paint handling after pntImagePaint has drawn.
    if (watched == pntImage && event->type() == QEvent::Paint) {
        pntImagePaint();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmImageLoad::pntImagePaint()
{
    QPainter painter(pntImage);
    // Before the first PaintSelection the bitmap is empty, and the box stays unpainted.
    if (!selection_.Empty())
        painter.drawImage(0, 0, selection_.Image());
}

void TfrmImageLoad::butOKClick()
{
    // The checks run in order: a folder equal to the exchange's other folder is refused, an empty
    // folder needs a Yes, and single mode needs a file. Any refusal returns with the dialog still
    // open. exchange_ is dereferenced without a check, so OK must be reachable only while
    // ShowModal runs.
    const bool directory = rdoDirectory->isChecked();
    const std::string folder = browser_->Directory();
    const std::string file = browser_->FileName();
    // The two paths are compared as exact strings.
    if (directory && exchange_->OtherPath == folder) {
        ShowError(this, "There has been an error! Duplicate Directory!",
                  "The directory choosen to hold your images is already in use to hold images for your other "
                  "directory of images. For this screen saver to work correctly, you need a separate "
                  "directory. One for the main images and one for the background images.");
        return;
    }
    if (directory && browser_->Count() == 0) {
        const auto answer = platform::ShowMessage(
            {"The directory choosen to hold your images is empty. This screen saver will not work correctly "
             "if this directory remains empty. Are you sure this is the directory you will use to hold "
             "your images?",
             "There may be a problem. Directory Empty.", platform::MessageIcon::Exclamation,
             platform::MessageButtons::YesNo, this});
        if (answer != platform::MessageAnswer::Yes)
            return;
    }
    if (rdoSingle->isChecked() && file.empty()) {
        ShowError(this, "There has been an error!",
                  "An image file has not been selected. Please select an image file or click on the cancel "
                  "button.");
        return;
    }
    exchange_->SourceMode = directory ? settings::SourceMode::Directory : settings::SourceMode::SingleFile;
    exchange_->Order = rdoAlphaImages->isChecked() ? settings::DirectoryOrder::Alphabetical
                                                   : settings::DirectoryOrder::Random;
    exchange_->Path = directory ? folder : file;
    // Kind is resultKind_, which is set on showing and by directory mode; a file clicked in the
    // list changes only the preview kind.
    exchange_->Kind = resultKind_;
    accept();
}

void TfrmImageLoad::butCancelClick()
{
    // The null check covers a reject that arrives outside ShowModal.
    if (exchange_)
        exchange_->Cancelled = true;
    QDialog::reject();
}

// Escape and the close box call reject, so they also set Cancelled through butCancelClick.
void TfrmImageLoad::reject()
{
    butCancelClick();
}

} // namespace ui
