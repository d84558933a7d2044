#pragma once

#include "imaging/DecodeOptions.h"
#include "platform/Bitmap.h"
#include "platform/metafile/Metafile.h"
#include "ui/Exchanges.h"

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace ui {

class TFileBrowser;

// `TfrmImageLoad`, "Image or Directory Selector": one image file, or a folder of them shown in
// alphabetical or random order, for the main image or the background. Created once and shown
// modally again and again; its lists keep their place between showings unless the values
// handed in move them.
class TfrmImageLoad : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImageLoad(QWidget* parent = nullptr);
    ~TfrmImageLoad() override;

    // Shows the dialog until OK or Cancel; OK writes source mode, order, path and kind into
    // `exchange`, Cancel only its cancelled flag.
    void ShowModal(ImageSelectorExchange& exchange);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FileListBox1Click();
    void rdoSingleClick();
    void rdoDirectoryClick();
    void butOKClick();
    void butCancelClick();
    void pntImagePaint();
    void PaintSelection();
    imaging::DecodeOptions PreviewOptions() const;
    // Loads the folder picture of the target; gives its kind.
    int LoadFolderPicture();
    void SetOrderEnabled(bool enabled);

    TFileBrowser* browser_;
    QGroupBox* gbImageSelect;
    QRadioButton* rdoSingle;
    QRadioButton* rdoDirectory;
    QGroupBox* gbDirSelection;
    QRadioButton* rdoAlphaImages;
    QRadioButton* rdoRandomImages;
    QWidget* pntImage;
    QPushButton* butOK;
    QPushButton* butCancel;

    ImageSelectorExchange* exchange_ = nullptr;
    platform::TBitmap previewBitmap_;
    platform::TMetafile previewMetafile_;
    int previewKind_ = 0;
    int resultKind_ = 0;
    // What the preview box shows, drawn by PaintSelection.
    platform::TBitmap selection_;
};

} // namespace ui
