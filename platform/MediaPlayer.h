#pragma once

#include <optional>
#include <string>

typedef struct _GstElement GstElement;

namespace platform {

// Modes of the media-control player, in the order of the media control interface.
enum class MediaMode { NotReady, Stopped, Playing, Recording, Seeking, Paused, Open };

// The media-control player: plays one file at a time through the system's media framework,
// which picks the decoder from the file's contents (WAV, MIDI, RMI and whatever else it knows).
// Paths are Windows-form. Failures raise `EAudioError`. Used from one thread only.
class MediaPlayer {
public:
    MediaPlayer() = default;
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // Closes the open file, then opens the given one with the default sound output and decodes
    // enough of it to know it can be played. Afterwards the player is stopped at the start.
    void Open(const std::string& windowsPath);

    // Starts playing from the current position and returns at once.
    void Play();

    // Stops playing; the file stays open.
    void Stop();

    // Releases the file and the sound output. Nothing happens when nothing is open.
    void Close();

    // The current mode; none when no file is open.
    std::optional<MediaMode> Mode();

    // From the first call on, while the player lives, keeps a paused, silent stream on the sound
    // server that asks the sink for a short latency. A sink nobody asks for one mixes up to 2 s
    // ahead, and when a new stream asks for less it cannot take back what it has mixed: every
    // sound, this player's and the wave output's alike, would start and end that late. Once the
    // sink has played out what it mixed before the first call, sounds start when they are played.
    // Does nothing without a sound server.
    void KeepLatencyShort();

private:
    GstElement* pipeline_ = nullptr;
    GstElement* latencyHold_ = nullptr;
    bool latencyHoldTried_ = false;
    bool playing_ = false;
    bool ended_ = false;
};

} // namespace platform
