/*
 * Plays a decoder's PCM through a wave output on a thread of its own. Start builds the run, whose
 * constructor seeks and opens the output, then launches Decode. Decode reads and writes until the
 * end, a stop or an output failure, reopens the output when the format changes, and at a natural
 * end waits for the tail and drains. Stop, Ended, ReachedEnd and ResumeFrame can run on other
 * threads and share state under mutex_. The played position is estimated from the time since the
 * first write.
 */
#include "sound/MpegPlayback.h"

#include "platform/AudioError.h"

#include <algorithm>
#include <vector>

namespace sound {

namespace {

size_t OutputBytes(TMpegPlayback::Buffers buffers)
{
    // Four buffers of 8192 bytes give a 32768-byte output.
    return buffers.bufferSize * static_cast<size_t>(buffers.bufferCount);
}

} // namespace

std::shared_ptr<TMpegPlayback> TMpegPlayback::Start(std::unique_ptr<TMpegDecoder> decoder, int64_t fromFrame,
                                                    int device, Buffers buffers, std::function<void()> ended)
{
    // A constructor that throws leaves no thread behind.
    std::shared_ptr<TMpegPlayback> run(
        new TMpegPlayback(std::move(decoder), fromFrame, device, buffers, std::move(ended)));
    // The thread holds the run too, so that a run let go of before its end can still finish.
    run->thread_ = std::thread([run] { run->Decode(); });
    return run;
}

TMpegPlayback::TMpegPlayback(std::unique_ptr<TMpegDecoder> decoder, int64_t fromFrame, int device,
                             Buffers buffers, std::function<void()> ended)
    : decoder_(std::move(decoder)), device_(device), buffers_(buffers), ended_(std::move(ended)),
      startFrame_(fromFrame)
{
    decoder_->Seek(fromFrame);
    format_ = decoder_->Format();
    try {
        output_.Open(device_, format_.rate, format_.channels, OutputBytes(buffers_));
    } catch (const platform::EAudioError& error) {
        // An output failure leaves as EMpegError, like a decoder failure.
        throw EMpegError(error.what());
    }
}

TMpegPlayback::~TMpegPlayback() = default;

bool TMpegPlayback::Stop()
{
    // The time is taken before the lock, so waiting for the lock does not push the estimate on.
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(mutex_);
    if (state_ != State::Playing) {
        return false;
    }
    stopRequested_ = true;
    state_ = State::Stopped;
    // A run past its end resumes from frame 0.
    resumeFrame_ = reachedEnd_ ? 0 : FramePlayedBy(now);
    return true;
}

bool TMpegPlayback::Ended() const
{
    std::lock_guard lock(mutex_);
    return state_ != State::Playing;
}

bool TMpegPlayback::ReachedEnd() const
{
    std::lock_guard lock(mutex_);
    return reachedEnd_;
}

int64_t TMpegPlayback::ResumeFrame() const
{
    std::lock_guard lock(mutex_);
    return resumeFrame_;
}

void TMpegPlayback::Release()
{
    if (!thread_.joinable()) {
        return;
    }
    // A finished thread is joined; an unfinished one is detached, and its own reference keeps the
    // run alive until Decode returns.
    if (finished_) {
        thread_.join();
    } else {
        thread_.detach();
    }
}

void TMpegPlayback::Decode()
{
    std::vector<unsigned char> buffer(buffers_.bufferSize);
    bool outputFailed = false;
    while (!stopRequested_ && !outputFailed) {
        size_t decoded = 0;
        const TMpegDecoder::Result result = decoder_->Read(buffer.data(), buffer.size(), decoded);
        // A failed write ends the loop as an output failure.
        if (decoded > 0 && !Write(buffer.data(), decoded)) {
            outputFailed = true;
        } else if (result == TMpegDecoder::Result::NewFormat) {
            outputFailed = !ChangeFormat();
        } else if (result == TMpegDecoder::Result::End) {
            std::lock_guard lock(mutex_);
            reachedEnd_ = true;
            break;
        }
    }
    // Only a run that was neither stopped nor failed waits for the tail, and a stop during that
    // wait skips the drain.
    if (!stopRequested_ && !outputFailed) {
        WaitForTail();
        if (!stopRequested_) {
            output_.Drain();
        }
    }
    // A stopped run drops what the output still holds.
    output_.Close();
    decoder_.reset();
    Finish(outputFailed);
}

bool TMpegPlayback::Write(unsigned char* data, size_t bytes)
{
    {
        std::lock_guard lock(mutex_);
        // ChangeFormat sets framesWritten_ back to 0, so the clock restarts at the first write in
        // each format.
        if (framesWritten_ == 0) {
            firstWrite_ = Clock::now();
        }
    }
    try {
        output_.Write(data, bytes);
    } catch (const platform::EAudioError&) {
        return false;
    }
    std::lock_guard lock(mutex_);
    // 4096 bytes of 16-bit stereo, at 4 bytes a frame, count as 1024 frames.
    framesWritten_ += static_cast<int64_t>(bytes / format_.FrameBytes());
    return true;
}

// A stream that changes its rate midway gets an output of the new format.
bool TMpegPlayback::ChangeFormat()
{
    // What was written in the old format is played out before the output is reopened.
    output_.Drain();
    try {
        const TMpegFormat format = decoder_->Format();
        output_.Open(device_, format.rate, format.channels, OutputBytes(buffers_));
        std::lock_guard lock(mutex_);
        format_ = format;
        startFrame_ = decoder_->Tell();
        framesWritten_ = 0;
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

// Waits, while no stop is asked for, until the output has about played what it was given, so
// that draining it blocks only for a moment.
void TMpegPlayback::WaitForTail()
{
    while (!stopRequested_) {
        {
            std::lock_guard lock(mutex_);
            if (FramesPlayedBy(Clock::now()) >= framesWritten_) {
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void TMpegPlayback::Finish(bool outputFailed)
{
    {
        std::lock_guard lock(mutex_);
        // A Stop that came first has already left Playing, so the state stays Stopped and ended_
        // is not called; ended_ runs with mutex_ held.
        if (state_ == State::Playing) {
            state_ = State::EndedByItself;
            resumeFrame_ = outputFailed ? FramePlayedBy(Clock::now()) : 0;
            ended_();
        }
    }
    finished_ = true;
}

// The output plays in real time from the first write on; it cannot play more than it was given.
int64_t TMpegPlayback::FramesPlayedBy(Clock::time_point moment) const
{
    if (framesWritten_ == 0 || format_.rate <= 0) {
        return 0;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(moment - firstWrite_);
    // Half a second at 44100 Hz gives 500000 * 44100 / 1000000 = 22050 frames, then clamped to
    // what was written.
    const int64_t frames = elapsed.count() * format_.rate / 1000000;
    return std::clamp<int64_t>(frames, 0, framesWritten_);
}

} // namespace sound
