#pragma once

#include "imaging/FileRoutines.h"
#include "platform/Windows.h"
#include "settings/ScrnSavSettings.h"
#include "ui/Exchanges.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace platform {
class TOwnerLink;
}

namespace ui {

class TConfigurationObjects;

// `TfrmConfig`, the "Quick Setup" window: the main window of a configuration run. It edits one
// settings record, read when it is created and written only by OK, and composes its preview with
// the saver's own composition. The Screen Designer is reached through `showDesigner`, which start-up
// hands in, since the designer's windows sit above this layer.
class TfrmConfig : public QDialog {
    Q_OBJECT
public:
    using DesignerCall = std::function<void(DesignerExchange&)>;

    // `owner`: the window that was active when the program was started with /C, or 0.
    TfrmConfig(TConfigurationObjects& objects, DesignerCall showDesigner, platform::WindowHandle owner = 0,
               QWidget* parent = nullptr);
    ~TfrmConfig() override;

    const settings::TScrnSavSettings& Settings() const { return settings_; }

    void reject() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void done(int result) override;

private:
    void FormCreate();
    void CreateControls();
    void InitControls();
    void FormActivate();
    void FormClose();
    void EnableQuickSetup(bool on);
    void DrawDesignerFrame();

    void btnTopLeftClick(int tag);
    void btnFontsTopClick(int tag);
    void btnTopTxtClick(int tag);
    void edtTopKeyUp(int key);
    void edtBottomKeyUp(int key);
    void pntPreviewClick();
    void chkPasswordClick();
    void btnTransitionsClick();
    void btnSoundClick();
    void btnHelpClick();
    void btnDesignerClick();
    void GTimerTimer();
    void Timer1Timer();
    void butOKClick();
    void butCancelClick();

    // The pictures and their boxes (FrmConfigPictures.cpp).
    void CheckStoredPictures();
    void CheckStoredMainImage();
    void CheckStoredBackground();
    void PaintCurrentImage();
    void PaintCurrentBackground();
    void PaintPreview();
    void RefreshPreview();
    void cboImagesChange(int index);
    void cboBackgndChange(int index);
    bool LoadOwnPicture(ImageSlot slot, int& index);
    // Load what the image selector chose; false when its file cannot be loaded, which leaves
    // no picture, as "None" does.
    bool LoadMainFromSelector();
    bool LoadBackgroundFromSelector();
    void TakeMainPalette();
    void TakeBackgroundPalette();
    void Show256ColourHint();
    void SelectQuietly(QComboBox* box, int index);
    void ShowMissing(const char* what, const std::string& path);
    bool DesignerOn() const;

    TConfigurationObjects& objects_;
    DesignerCall showDesigner_;
    platform::WindowHandle ownerHandle_;
    std::unique_ptr<platform::TOwnerLink> ownerLink_;
    settings::TScrnSavSettings settings_;
    bool lowColour_ = false;
    bool blinkPhase_ = false;
    bool frameShown_ = false;
    bool activated_ = false;
    bool closed_ = false;
    // Parallel to the items of cboImages and cboBackgnd.
    imaging::StringList imageNames_;
    imaging::StringList backgroundNames_;

    QLabel* imgSettings;
    QWidget* pntImage;
    QLabel* Label4;
    QComboBox* cboImages;
    QLabel* Label5;
    QWidget* pntPreview;
    QLabel* Label1;
    QToolButton* btnTopLeft;
    QToolButton* btnTopCenter;
    QToolButton* btnTopRight;
    QLineEdit* edtTop;
    QToolButton* btnFontsTop;
    QToolButton* btnColorsTop;
    QToolButton* btnTopTxt;
    QLabel* Label2;
    QToolButton* btnBottomLeft;
    QToolButton* btnBottomCenter;
    QToolButton* btnBottomRight;
    QLineEdit* edtBottom;
    QToolButton* btnFontsBottom;
    QToolButton* btnColorsBottom;
    QToolButton* btnBottomTxt;
    QWidget* pntBackgrnd;
    QLabel* Label3;
    QComboBox* cboBackgnd;
    QCheckBox* chkPassword;
    QToolButton* btnTransitions;
    QToolButton* btnSound;
    QToolButton* btnHelp;
    QPushButton* btnDesigner;
    QPushButton* butOK;
    QPushButton* butCancel;
    QTimer* GTimer;
    QTimer* Timer1;
};

} // namespace ui
