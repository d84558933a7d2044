#include "sound/MpegPlayer.h"

#include "platform/AudioError.h"
#include "platform/DriveTable.h"

#include <algorithm>
#include <cstdio>
#include <mpg123.h>

namespace sound {

namespace {

constexpr int BytesPerSample = 2;

} // namespace

TMpegPlayer::TMpegPlayer(QObject* parent) : QObject(parent) {}

TMpegPlayer::~TMpegPlayer()
{
    stopRequested_ = true;
    if (worker_.joinable()) {
        worker_.join();
    }
    output_.Close();
    CloseFile();
}

void TMpegPlayer::SetFileName(const std::string& windowsPath)
{
    Stop();
    CloseFile();
    const std::optional<std::string> hostPath = platform::ToHostPath(windowsPath);
    if (!hostPath) {
        throw EMpegError("no drive holds " + windowsPath);
    }
    int error = MPG123_OK;
    decoder_ = mpg123_new(nullptr, &error);
    if (!decoder_) {
        throw EMpegError(std::string("MPEG decoder: ") + mpg123_plain_strerror(error));
    }
    mpg123_param(decoder_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Every rate and channel count, always as 16-bit samples for the wave output.
    mpg123_format_none(decoder_);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) {
        mpg123_format(decoder_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_open(decoder_, hostPath->c_str()) != MPG123_OK ||
        mpg123_getformat(decoder_, &rate, &channels, &encoding) != MPG123_OK) {
        const std::string reason = mpg123_strerror(decoder_);
        CloseFile();
        throw EMpegError(windowsPath + " is not MPEG audio: " + reason);
    }
    resumeFrame_ = 0;
    atEnd_ = false;
}

void TMpegPlayer::Start()
{
    if (playing_) {
        return;
    }
    if (worker_.joinable()) {
        worker_.join(); // it reached the end by itself
    }
    if (!decoder_) {
        throw EMpegError("no MPEG audio file is open");
    }
    if (atEnd_) {
        resumeFrame_ = 0;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_seek(decoder_, resumeFrame_, SEEK_SET) < 0 ||
        mpg123_getformat(decoder_, &rate, &channels, &encoding) != MPG123_OK) {
        throw EMpegError(std::string("MPEG decoder: ") + mpg123_strerror(decoder_));
    }
    try {
        output_.Open(Device, rate, channels, BufferSize * BufferCount);
    } catch (const platform::EAudioError& error) {
        throw EMpegError(error.what());
    }
    rate_ = rate;
    frameBytes_ = static_cast<size_t>(channels) * BytesPerSample;
    startFrame_ = resumeFrame_;
    framesWritten_ = 0;
    atEnd_ = false;
    endNotified_ = false;
    stopRequested_ = false;
    playing_ = true;
    Post(startFrame_ == 0 ? TMpegNotify::Start : TMpegNotify::Restart);
    worker_ = std::thread(&TMpegPlayer::Decode, this);
}

void TMpegPlayer::Stop()
{
    if (!worker_.joinable()) {
        return;
    }
    const Clock::time_point stopped = Clock::now();
    stopRequested_ = true;
    worker_.join();
    output_.Close();
    playing_ = false;
    if (endNotified_) {
        return;
    }
    if (atEnd_) {
        Post(TMpegNotify::Stop);
        return;
    }
    resumeFrame_ = startFrame_ + FramesPlayedBy(stopped);
    Post(TMpegNotify::Pause);
}

void TMpegPlayer::Decode()
{
    unsigned char buffer[BufferSize];
    bool outputFailed = false;
    while (!stopRequested_) {
        size_t decoded = 0;
        const int result = mpg123_read(decoder_, buffer, sizeof buffer, &decoded);
        if (decoded > 0) {
            if (framesWritten_ == 0) {
                firstWrite_ = Clock::now();
            }
            try {
                output_.Write(buffer, decoded);
            } catch (const platform::EAudioError&) {
                outputFailed = true;
                break;
            }
            framesWritten_ += static_cast<int64_t>(decoded / frameBytes_);
        }
        if (result == MPG123_NEW_FORMAT) {
            // A stream that changes its rate midway gets an output of the new format.
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(decoder_, &rate, &channels, &encoding);
            output_.Drain();
            try {
                output_.Open(Device, rate, channels, BufferSize * BufferCount);
            } catch (const platform::EAudioError&) {
                outputFailed = true;
                break;
            }
            startFrame_ = mpg123_tell(decoder_);
            framesWritten_ = 0;
            rate_ = rate;
            frameBytes_ = static_cast<size_t>(channels) * BytesPerSample;
        } else if (result != MPG123_OK || decoded == 0) {
            // The end, or damage the decoder cannot get past: what could be decoded has played.
            atEnd_ = true;
            break;
        }
    }
    if (stopRequested_) {
        return;
    }
    if (outputFailed) {
        resumeFrame_ = startFrame_ + FramesPlayedBy(Clock::now());
    } else {
        WaitForTail();
        if (stopRequested_) {
            return;
        }
        output_.Drain();
    }
    output_.Close();
    playing_ = false;
    endNotified_ = true;
    Post(TMpegNotify::Stop);
}

// Waits, while no stop is asked for, until the output has about played what it was given, so
// that draining it blocks only for a moment.
void TMpegPlayer::WaitForTail()
{
    while (!stopRequested_ && FramesPlayedBy(Clock::now()) < framesWritten_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The output plays in real time from the first write on; it cannot play more than it was given.
int64_t TMpegPlayer::FramesPlayedBy(Clock::time_point moment) const
{
    if (framesWritten_ == 0 || rate_ <= 0) {
        return 0;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(moment - firstWrite_);
    const int64_t frames = elapsed.count() * rate_ / 1000000;
    return std::clamp<int64_t>(frames, 0, framesWritten_);
}

void TMpegPlayer::Post(TMpegNotify event)
{
    QMetaObject::invokeMethod(
        this, [this, event] { emit Notify(event); }, Qt::QueuedConnection);
}

void TMpegPlayer::CloseFile()
{
    if (decoder_) {
        mpg123_close(decoder_);
        mpg123_delete(decoder_);
        decoder_ = nullptr;
    }
}

} // namespace sound
