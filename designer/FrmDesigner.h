#pragma once

#include "designer/document/ScreenDesign.h"
#include "platform/CommonDialogs.h"
#include "settings/ScrnSavSettings.h"
#include "ui/Exchanges.h"

#include <QDialog>
#include <QImage>
#include <string>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolButton;
class QWidget;

namespace ui {
class TConfigurationObjects;
}

namespace designer {

// `TfrmDesigner`, the Screen Designer: builds a design screen by screen, previews the current
// screen, opens and saves .mrv files and switches the saver between Quick Setup and the design.
// Created once and shown modally again and again; it draws with the configuration windows'
// shared objects and keeps a settings object of its own that is never read from or written to
// Mirovane.ini.
class TfrmDesigner : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDesigner(ui::TConfigurationObjects& objects, QWidget* parent = nullptr);
    ~TfrmDesigner() override;

    // Takes the designer switch, the design path, the order, the sound switch and the custom
    // colours from `exchange`, runs until the window closes and writes every value back.
    void ShowModal(ui::DesignerExchange& exchange);

    const TScreenDesign& Design() const { return design_; }
    // What the preview is composed from.
    const settings::TScrnSavSettings& Settings() const { return settings_; }

    // The close box and "Exit Screen Designer" ask about unsaved changes first.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateMenus();
    void LayOutControls();
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                     void (TfrmDesigner::*command)());

    void FormShow();
    void Timer1Timer();

    // The routines every command ends with.
    void RefreshControls();
    void PaintDesignerPreview();
    void ComposeScreen();
    void ShowCurrentScreen();
    void LoadScreenPictures();
    void EnableEditing(bool on);
    void SetNavigation(bool left, bool right);
    void SetDesignerSwitch(bool on);
    void SetCaption();

    // Design commands.
    bool NewDesign();
    bool LoadDesign(const std::string& path);
    void mnuNewClick();
    void mnuOpenClick();
    void mnuSaveClick();
    void mnuSaveAsClick();
    bool Save(bool askForName);
    bool MayLeaveBlankScreens();
    std::optional<std::string> AskDesignFile(platform::FileDialogKind kind, const std::string& title,
                                             const std::string& fileName);
    bool FormCloseQuery();
    void mnuExitClick();
    void mnuContentsClick();

    // Screen commands.
    void btnNewClick();
    void btnLeftClick();
    void btnRightClick();
    void btnDeleteClick();
    void mnuSwitchLeftClick();
    void mnuSwitchRightClick();
    void SwitchScreen(int direction);
    void mnuMoveClick();
    void mnuFullScreenClick();
    void edtCurrentKeyUp(QKeyEvent* event);
    void pntPreviewClick();

    // Editing commands.
    void MessageEdited(bool top);
    void MessageEntered();
    void FontClick(int tag);
    void ColorClick(int tag);
    void AlignmentClick(int tag);
    void cboDrawFillChange(int index);
    void edtDelayChange();
    void chkSizeBitmapClick();
    void chkDesignerOnOffClick();
    void cboImagesChange(int index);
    void cboBackgndChange(int index);
    void mnuLoadMainClick();
    void mnuLoadBackClick();
    // Shows the image selector for one picture slot of the current screen; false when nothing
    // new was chosen.
    bool ChoosePicture(bool main);
    void mnuLoadSoundClick();
    void mnuUnloadSoundClick();
    void btnSoundClick();
    void mnuRandomizeClick();
    void mnuSoundsOnClick();
    void Recompose();
    std::optional<uint32_t> ChooseColor();

    ui::TConfigurationObjects& objects_;
    TScreenDesign design_;
    settings::TScrnSavSettings settings_;
    std::vector<std::string> imageNames_;
    std::vector<std::string> backgroundNames_;
    bool previewBlank_ = true;
    bool designerActive_ = false;
    int32_t designRandom_ = 0;
    bool designSounds_ = false;
    platform::CustomColors customColors_{};
    // The composition as large as the preview box shows it.
    QImage preview_;

    QWidget* pntPreview;
    QCheckBox* chkDesignerOnOff;
    QCheckBox* chkSizeBitmap;
    QLabel* lblFillStyle;
    QComboBox* cboDrawFill;
    QLabel* lblDelay1;
    QLineEdit* edtDelay;
    QLabel* lblMessageTop;
    QLineEdit* edtTop;
    QToolButton* btnTopAlign[3];
    QToolButton* btnFontsTop;
    QToolButton* btnColorsTop;
    QLabel* lblMessageBottom;
    QLineEdit* edtBottom;
    QToolButton* btnBottomAlign[3];
    QToolButton* btnFontsBottom;
    QToolButton* btnColorsBottom;
    QButtonGroup* topAlignment;
    QButtonGroup* bottomAlignment;
    QLabel* Label4;
    QComboBox* cboImages;
    QLabel* Label3;
    QComboBox* cboBackgnd;
    QLabel* lblScreen;
    QLineEdit* edtCurrent;
    QLabel* lblCurrentScr;
    QToolButton* btnLeft;
    QToolButton* btnRight;
    QToolButton* btnDelete;
    QToolButton* btnNew;
    QToolButton* btnSound;
    QLabel* statusPanels[2];
    QTimer* Timer1;

    QAction* mnuSave;
    QAction* mnuSaveAs;
    QAction* mnuRandomize;
    QAction* mnuSwitchLeft;
    QAction* mnuSwitchRight;
    QAction* mnuMove;
    QAction* mnuFullScreen;
    QAction* mnuLoadMain;
    QAction* mnuLoadBack;
    QAction* mnuLoadSound;
    QAction* mnuUnloadSound;
    QAction* mnuSoundsOn;

    ui::DesignerExchange* exchange_ = nullptr;
};

} // namespace designer
