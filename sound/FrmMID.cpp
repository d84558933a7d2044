/*
 * Plays sound files through one of two players: paths ending in 1, 2 or 3 go to the audio engine's
 * player and every other path goes to the media-control player. mpegActive_ records which player
 * has the current sound, so that stopping, closing and status go there. The audio engine's Notify
 * signals set mpegState_, which PlayerStatus reports while that player is active. The first object
 * built becomes the instance frmMID returns.
 */
#include "sound/FrmMID.h"

#include "platform/AudioError.h"
#include "platform/DriveTable.h"
#include "platform/MessageBox.h"

namespace sound {

namespace {

// Set only by the first object built and cleared only by that object's destructor.
TfrmMID* instance = nullptr;

constexpr const char* ErrorCaption = "Error Playing Sound File";

// MPEG audio (".mp1", ".mp2", ".mp3") goes to the audio engine; the path's last character alone
// decides.
bool IsMpegPath(const std::string& path)
{
    // Never reached with an empty path, since PlaySoundFile returns first: "a.mp3" ends in '3' and
    // goes to the audio engine, "a.wav" does not.
    const char last = path.back();
    return last == '1' || last == '2' || last == '3';
}

} // namespace

TfrmMID::TfrmMID(QObject* parent) : QObject(parent)
{
    setObjectName(Caption);
    connect(&mpegPlayer_, &TMpegPlayer::Notify, this, &TfrmMID::MpegNotify);
    if (!instance) {
        instance = this;
    }
}

TfrmMID::~TfrmMID()
{
    CloseSound();
    if (instance == this) {
        instance = nullptr;
    }
}

TfrmMID* frmMID()
{
    return instance;
}

int TfrmMID::PlayerStatus()
{
    if (mpegActive_) {
        return mpegState_;
    }
    const std::optional<platform::MediaMode> mode = mediaPlayer_.Mode();
    // A media player that reports no mode gives -1.
    return mode ? static_cast<int>(*mode) : -1;
}

void TfrmMID::PlaySoundFile(const std::string& path)
{
    // The old sound ends even when the new path is empty or missing.
    EndCurrentSound();
    if (path.empty() || !platform::ExistingHostPath(path)) {
        return;
    }
    mediaPlayer_.KeepLatencyShort();
    try {
        if (IsMpegPath(path)) {
            mpegPlayer_.SetFileName(path);
            mpegPlayer_.Start();
            // mpegActive_ changes only when the chosen player started without throwing.
            mpegActive_ = true;
        } else {
            mediaPlayer_.Open(path);
            mediaPlayer_.Play();
            mpegActive_ = false;
        }
    } catch (const std::runtime_error&) {
        ShowError("Error trying to play the selected sound file " + path +
                  ". Your system may not have the appropriate sound drivers to play the sound file.");
    }
}

void TfrmMID::EndCurrentSound()
{
    if (StopMpegSound()) {
        return;
    }
    try {
        // Modes 1 and 6 are only closed, 2, 4 and 5 are stopped first, and any other status is
        // left alone.
        switch (PlayerStatus()) {
        case 1:
        case 6:
            mediaPlayer_.Close();
            break;
        case 2:
        case 4:
        case 5:
            mediaPlayer_.Stop();
            mediaPlayer_.Close();
            break;
        default:
            break;
        }
    } catch (const platform::EAudioError&) {
        ShowError("Error stopping or closing sound file");
    }
}

void TfrmMID::StopSound()
{
    if (StopMpegSound()) {
        return;
    }
    try {
        mediaPlayer_.Stop();
    } catch (const platform::EAudioError&) {
        // Nothing is open: nothing to stop.
    }
}

void TfrmMID::CloseSound()
{
    if (StopMpegSound()) {
        return;
    }
    const int status = PlayerStatus();
    // With no device there is nothing to stop or close.
    if (status == settings::PlayerStatus::NoDevice) {
        return;
    }
    try {
        if (status == settings::PlayerStatus::Playing) {
            mediaPlayer_.Stop();
        }
    } catch (const platform::EAudioError&) {
        // Closing releases the device all the same.
    }
    mediaPlayer_.Close();
}

// Stopping, closing and ending a sound of the audio engine all come to stopping its player, which
// returns at once and does nothing when it is not playing.
bool TfrmMID::StopMpegSound()
{
    if (!mpegActive_) {
        return false;
    }
    mpegPlayer_.Stop();
    return true;
}

void TfrmMID::MpegNotify(TMpegNotify event)
{
    switch (event) {
    case TMpegNotify::Start:
    case TMpegNotify::Restart:
        // A restart counts as playing, like a start.
        mpegState_ = settings::PlayerStatus::Playing;
        break;
    case TMpegNotify::Pause:
        mpegState_ = settings::PlayerStatus::Paused;
        break;
    case TMpegNotify::Stop:
        mpegState_ = settings::PlayerStatus::Stopped;
        break;
    }
}

void TfrmMID::ShowError(const std::string& text)
{
    // With ShowErrors off, failures pass without a message.
    if (ShowErrors) {
        platform::ShowMessage(
            {text, ErrorCaption, platform::MessageIcon::Exclamation, platform::MessageButtons::Ok});
    }
}

} // namespace sound
