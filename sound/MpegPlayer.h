#pragma once

#include "platform/WaveOutput.h"

#include <QObject>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>

struct mpg123_handle_struct;

namespace sound {

// A failure of the audio engine: a file that is not MPEG audio, a wave output that cannot be had.
class EMpegError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the player reports about itself.
enum class TMpegNotify { Start, Restart, Pause, Stop };

// The audio engine's player: decodes MPEG audio layers 1, 2 and 3 on a thread of its own and
// plays it through the wave output device. Its operations are called on the main thread, which
// also receives its notifications (queued, in the order they happened).
class TMpegPlayer : public QObject {
    Q_OBJECT
public:
    static constexpr size_t BufferSize = 8192;
    static constexpr int BufferCount = 10;
    static constexpr int Device = 0;

    explicit TMpegPlayer(QObject* parent = nullptr);
    ~TMpegPlayer() override;

    // Opens an MPEG audio file (Windows-form path) at its beginning, stopping what plays.
    void SetFileName(const std::string& windowsPath);

    // Plays from the remembered position, or from the beginning once the end was reached.
    // Returns at once; does nothing while playing.
    void Start();

    // Stops playing and releases the wave output; Start carries on from here.
    void Stop();

    bool Playing() const { return playing_; }

signals:
    void Notify(sound::TMpegNotify event);

private:
    using Clock = std::chrono::steady_clock;

    void Decode();
    void WaitForTail();
    int64_t FramesPlayedBy(Clock::time_point moment) const;
    void Post(TMpegNotify event);
    void CloseFile();

    mpg123_handle_struct* decoder_ = nullptr;
    platform::WaveOutput output_;
    std::thread worker_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> playing_{false};
    int64_t resumeFrame_ = 0; // where the next Start begins

    // Owned by the worker while it runs; the main thread reads them only after joining it.
    long rate_ = 0;
    size_t frameBytes_ = 0;
    int64_t startFrame_ = 0; // where the running play began
    int64_t framesWritten_ = 0;
    Clock::time_point firstWrite_;
    bool atEnd_ = false;
    bool endNotified_ = false;
};

} // namespace sound
