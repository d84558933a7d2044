#pragma once

#include "ui/Exchanges.h"

#include <QDialog>

class QPushButton;
class QToolButton;

namespace sound {
class TSoundPlayer;
}

namespace ui {

class TFileBrowser;

// `TfrmSoundDir`, "Select Sound Directory": a folder of sound files, with a button that tries
// the selected sound through the media-player window. Created once and shown modally again and
// again; its lists keep their place between showings. A sound it starts never outlives it.
class TfrmSoundDir : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSoundDir(sound::TSoundPlayer& player, QWidget* parent = nullptr);
    ~TfrmSoundDir() override;

    // Shows the dialog until OK or Cancel. OK over a list of sound files writes the folder, the
    // selected file and the switch into `exchange`; Cancel only its cancelled flag.
    void ShowModal(SoundSelectorExchange& exchange);

    // Closing the window counts as Cancel, so that the sound ends with it.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void FileListBox1Change();
    void btnPlaySndClick();
    void btnOKClick();
    void btnCancelClick();

    sound::TSoundPlayer& player_;
    TFileBrowser* browser_;
    QToolButton* btnPlaySnd;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    SoundSelectorExchange* exchange_ = nullptr;
};

} // namespace ui
