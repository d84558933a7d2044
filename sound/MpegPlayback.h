#pragma once

#include "platform/WaveOutput.h"
#include "sound/MpegDecoder.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace sound {

// One run of the audio engine: decodes a file from a position on a thread of its own and plays
// it through a wave output of its own. A write to the output may block for as long as the sound
// server takes (seconds, on some servers), so a stop never waits for the thread: the run drops
// what the output still holds and ends by itself.
class TMpegPlayback {
public:
    using Clock = std::chrono::steady_clock;

    // How the output is fed: `bufferCount` buffers of `bufferSize` bytes, written one at a time.
    struct Buffers {
        size_t bufferSize;
        int bufferCount;
    };

    // Opens the wave output for the decoder's format and starts the thread. `ended` runs on that
    // thread when the run ends by itself, never after Stop has returned. Raises EMpegError.
    static std::shared_ptr<TMpegPlayback> Start(std::unique_ptr<TMpegDecoder> decoder, int64_t fromFrame,
                                                int device, Buffers buffers, std::function<void()> ended);
    ~TMpegPlayback();
    TMpegPlayback(const TMpegPlayback&) = delete;
    TMpegPlayback& operator=(const TMpegPlayback&) = delete;

    // Ends the run without waiting for its thread. False when it had already ended by itself.
    bool Stop();
    // Ended by itself or stopped.
    bool Ended() const;
    // The decoder got to the end of the file.
    bool ReachedEnd() const;
    // Once ended: the frame of the file where a new run carries on; 0 after the whole file.
    int64_t ResumeFrame() const;

    // The thread has let go of the decoder and the output.
    bool Finished() const { return finished_; }
    // Joins a finished thread; lets an unfinished one run out on its own.
    void Release();

private:
    TMpegPlayback(std::unique_ptr<TMpegDecoder> decoder, int64_t fromFrame, int device, Buffers buffers,
                  std::function<void()> ended);

    enum class State { Playing, EndedByItself, Stopped };

    void Decode();
    bool Write(unsigned char* data, size_t bytes);
    bool ChangeFormat();
    void WaitForTail();
    void Finish(bool outputFailed);
    // Callers hold mutex_.
    int64_t FramesPlayedBy(Clock::time_point moment) const;
    int64_t FramePlayedBy(Clock::time_point moment) const { return startFrame_ + FramesPlayedBy(moment); }

    std::unique_ptr<TMpegDecoder> decoder_;
    platform::WaveOutput output_;
    const int device_;
    const Buffers buffers_;
    const std::function<void()> ended_;
    std::thread thread_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> finished_{false};

    // Shared by the thread and the caller.
    mutable std::mutex mutex_;
    TMpegFormat format_;
    int64_t startFrame_; // the file's frame of the first write to this output
    int64_t framesWritten_ = 0;
    Clock::time_point firstWrite_;
    State state_ = State::Playing;
    bool reachedEnd_ = false;
    int64_t resumeFrame_ = 0;
};

} // namespace sound
