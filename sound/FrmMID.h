#pragma once

#include "platform/MediaPlayer.h"
#include "settings/CodedValues.h"
#include "sound/MpegPlayer.h"
#include "sound/SoundPlayer.h"

#include <QObject>
#include <string>

namespace sound {

// `TfrmMID`: the hidden media-player window through which every sound plays. It owns the
// media-control player, for every kind of file but MPEG audio, and the audio engine's player.
// Created once at start-up, never shown, used on the main thread only.
class TfrmMID : public QObject, public TSoundPlayer {
    Q_OBJECT
public:
    static constexpr const char* Caption = "frmMediaPlayer";

    explicit TfrmMID(QObject* parent = nullptr);
    ~TfrmMID() override;

    // A settings::PlayerStatus: no device, or the mode of the player that has the sound.
    int PlayerStatus() override;
    // Ends the current sound, then plays the file; nothing for an empty path or a missing file.
    void PlaySoundFile(const std::string& path) override;
    void StopSound() override;
    void CloseSound() override;
    void Close() override { CloseSound(); }

    bool MpegActive() const { return mpegActive_; }
    int MpegState() const { return mpegState_; }

    // Failures are shown in message boxes; the running saver switches this off.
    bool ShowErrors = true;

private:
    void MpegNotify(TMpegNotify event);
    void EndCurrentSound();
    // True when the sound is the audio engine's, which is then stopped.
    bool StopMpegSound();
    void ShowError(const std::string& text);

    platform::MediaPlayer mediaPlayer_;
    TMpegPlayer mpegPlayer_;
    bool mpegActive_ = false;
    int mpegState_ = settings::PlayerStatus::NoDevice;
};

// The one media-player window of the process, while it exists; null otherwise.
TfrmMID* frmMID();

} // namespace sound
