#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

struct mpg123_handle_struct;

namespace sound {

// A failure of the audio engine: a file that is not MPEG audio, a wave output that cannot be had.
class EMpegError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The PCM format the decoder delivers: always signed 16-bit samples.
struct TMpegFormat {
    long rate = 0;
    int channels = 0;
    size_t FrameBytes() const { return static_cast<size_t>(channels) * 2; }
};

// An MPEG audio file (layers 1 to 3) opened for decoding to 16-bit PCM. Used by one thread at a
// time.
class TMpegDecoder {
public:
    // Opens a host path and reads as far as the first format; raises EMpegError otherwise.
    explicit TMpegDecoder(const std::string& hostPath);
    ~TMpegDecoder();
    TMpegDecoder(const TMpegDecoder&) = delete;
    TMpegDecoder& operator=(const TMpegDecoder&) = delete;

    // Moves to a PCM frame (a sample of every channel) from the start.
    void Seek(int64_t frame);
    TMpegFormat Format();
    int64_t Tell();

    enum class Result { Data, NewFormat, End };
    // Decodes up to `size` bytes; `decoded` tells how many arrived. End also covers damage the
    // decoder cannot get past.
    Result Read(unsigned char* buffer, size_t size, size_t& decoded);

private:
    mpg123_handle_struct* handle_ = nullptr;
};

} // namespace sound
