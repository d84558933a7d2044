/*
 * A modal dialog for picking a folder of sound files and trying one before accepting it. The
 * constructor lays a file browser's drive, folder, filter and file widgets beside a play button
 * and OK/Cancel, and enables the play button only while the file list has entries. ShowModal holds
 * the exchange pointer for the length of exec(); the show that exec() asks for runs FormShow, and
 * OK and Cancel close any sound before the dialog ends.
 */
#include "ui/FrmSoundDir.h"

#include "platform/MessageBox.h"
#include "settings/CodedValues.h"
#include "sound/SoundPlayer.h"
#include "ui/DialogStyle.h"
#include "ui/DirectoryListBox.h"
#include "ui/DriveComboBox.h"
#include "ui/FileBrowser.h"
#include "ui/FileListBox.h"
#include "ui/FilterComboBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>

namespace ui {

namespace {

constexpr const char* SoundMask = "*.mp3;*.mp2;*.mp1;*.atx;*.wav;*.mid;*.rmi";
constexpr const char* SoundFilter =
    "All (*.mp3;*.mp2;*.mp1;*.atx;*wav, *.mid, *.rmi)|*.mp3;*.mp2;*.mp1;*.atx;*.wav;*.mid;*.rmi|"
    "MPEG Files (*.mp3;*.mp2;*.mp1;*.axt)|*.mp3;*.mp2;*.mp1;*.atx|Wave Files (*wav)|*.wav|"
    "Midi Files (*.mid, *.rmi)|*.mid;*.rmi";

} // namespace

TfrmSoundDir::TfrmSoundDir(sound::TSoundPlayer& player, QWidget* parent)
    : QDialog(parent), player_(player), browser_(new TFileBrowser(this, SoundMask, SoundFilter)),
      btnPlaySnd(new QToolButton(this)), btnOK(new QPushButton("OK", this)),
      btnCancel(new QPushButton("Cancel", this))
{
    SetDialogFrame(*this);
    setWindowTitle("Select Sound Directory");
    btnPlaySnd->setObjectName("btnPlaySnd");
    btnOK->setObjectName("btnOK");
    btnCancel->setObjectName("btnCancel");
    btnPlaySnd->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    btnPlaySnd->setFixedSize(25, 25);
    btnPlaySnd->setToolTip("Play selected sound");
    btnPlaySnd->setEnabled(false);
    // With auto-default off, Enter does not press whichever of these buttons has the focus.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    browser_->DriveComboBox1->setMinimumWidth(161);
    browser_->DirectoryListBox1->setMinimumSize(161, 148);
    browser_->FileListBox1->setMinimumSize(161, 180);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnPlaySnd);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(browser_->DriveComboBox1, 0, 0);
    layout->addWidget(browser_->DirectoryListBox1, 1, 0);
    layout->addWidget(browser_->FilterComboBox1, 2, 0);
    // The file list spans rows 0 and 1 of the right column, the buttons sit under it in row 2, and
    // row 1 takes any extra height.
    layout->addWidget(browser_->FileListBox1, 0, 1, 2, 1);
    layout->addLayout(buttons, 2, 1);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);

    connect(browser_->FileListBox1, &TFileListBox::contentsChanged, this, &TfrmSoundDir::FileListBox1Change);
    connect(btnPlaySnd, &QToolButton::clicked, this, &TfrmSoundDir::btnPlaySndClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmSoundDir::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmSoundDir::btnCancelClick);
    // Sets the play button for whatever the browser already lists, since the signal just connected
    // reports only later changes.
    FileListBox1Change();
}

TfrmSoundDir::~TfrmSoundDir() = default;

void TfrmSoundDir::ShowModal(SoundSelectorExchange& exchange)
{
    exchange_ = &exchange;
    platform::ScopedModalOwner owner(this);
    FixClientSize(*this, QSize(359, 234));
    CentreOnScreen(*this);
    exec();
    // Cleared so that a show outside ShowModal does not run FormShow against an exchange that is
    // gone.
    exchange_ = nullptr;
}

void TfrmSoundDir::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising; only the
    // show that exec() requests loads the exchange.
    if (exchange_ && !event->spontaneous())
        FormShow();
}

void TfrmSoundDir::keyPressEvent(QKeyEvent* event)
{
    // Neither button answers Esc; the dialog ends only by its buttons.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmSoundDir::FormShow()
{
    exchange_->Cancelled = false;
    // With sound off the browser stays in the folder it showed the last time.
    if (exchange_->SoundOn)
        browser_->ShowDirectory(exchange_->SoundDirectory);
}

void TfrmSoundDir::FileListBox1Change()
{
    btnPlaySnd->setEnabled(browser_->Count() > 0);
}

void TfrmSoundDir::btnPlaySndClick()
{
    namespace Status = settings::PlayerStatus;
    // The button toggles: while a sound plays, a click stops and closes it; while the player is
    // not ready or recording, a click does nothing; in any other state the selected file plays, if
    // one is selected.
    switch (player_.PlayerStatus()) {
    case Status::Playing:
        player_.StopSound();
        player_.Close();
        break;
    case Status::Of(platform::MediaMode::NotReady):
    case Status::Of(platform::MediaMode::Recording):
        break;
    default:
        if (const std::string file = browser_->FileName(); !file.empty())
            player_.PlaySoundFile(file);
        break;
    }
}

void TfrmSoundDir::btnOKClick()
{
    player_.CloseSound();
    // OK over an empty list still accepts but leaves the exchange's folder, file and switch as
    // they were; SoundOn is only ever set here, never cleared.
    if (browser_->Count() > 0) {
        exchange_->SoundDirectory = browser_->Directory();
        exchange_->SoundFile = browser_->FileName();
        exchange_->SoundOn = true;
    }
    accept();
}

void TfrmSoundDir::btnCancelClick()
{
    player_.CloseSound();
    if (exchange_)
        exchange_->Cancelled = true;
    // The base class's reject, because this class's reject calls back into btnCancelClick.
    QDialog::reject();
}

void TfrmSoundDir::reject()
{
    btnCancelClick();
}

} // namespace ui
