/*
 * Wraps one mpg123 handle. The constructor creates it, allows only signed 16-bit output at every
 * rate the library lists, opens the file and reads its first format. Read, Seek, Format and Tell
 * then work on that stream, and the destructor closes and frees it.
 */
#include "sound/MpegDecoder.h"

#include <cstdio>
#include <mpg123.h>

namespace sound {

TMpegDecoder::TMpegDecoder(const std::string& hostPath)
{
    int error = MPG123_OK;
    handle_ = mpg123_new(nullptr, &error);
    if (!handle_) {
        throw EMpegError(std::string("MPEG decoder: ") + mpg123_plain_strerror(error));
    }
    // MPG123_QUIET keeps the library from printing its own messages.
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Every rate and channel count, always as 16-bit samples for the wave output.
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) {
        mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_open(handle_, hostPath.c_str()) != MPG123_OK ||
        mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK) {
        // The reason is taken before the handle is freed; a throwing constructor gets no
        // destructor call, so the handle is freed here.
        const std::string reason = mpg123_strerror(handle_);
        mpg123_delete(handle_);
        throw EMpegError("not MPEG audio: " + reason);
    }
}

TMpegDecoder::~TMpegDecoder()
{
    mpg123_close(handle_);
    mpg123_delete(handle_);
}

void TMpegDecoder::Seek(int64_t frame)
{
    // SEEK_SET counts from the stream's start; a negative result is a failure.
    if (mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET) < 0) {
        throw EMpegError(std::string("MPEG decoder: ") + mpg123_strerror(handle_));
    }
}

TMpegFormat TMpegDecoder::Format()
{
    TMpegFormat format;
    int encoding = 0;
    if (mpg123_getformat(handle_, &format.rate, &format.channels, &encoding) != MPG123_OK) {
        throw EMpegError(std::string("MPEG decoder: ") + mpg123_strerror(handle_));
    }
    return format;
}

int64_t TMpegDecoder::Tell()
{
    return mpg123_tell(handle_);
}

TMpegDecoder::Result TMpegDecoder::Read(unsigned char* buffer, size_t size, size_t& decoded)
{
    decoded = 0;
    const int result = mpg123_read(handle_, buffer, size, &decoded);
    if (result == MPG123_NEW_FORMAT) {
        return Result::NewFormat;
    }
    // Any other result, or MPG123_OK with no bytes, counts as the end.
    return result == MPG123_OK && decoded > 0 ? Result::Data : Result::End;
}

} // namespace sound
