#include "platform/WaveOutput.h"

#include "platform/AudioError.h"

#include <dlfcn.h>
#include <out123.h>
#include <string>

namespace platform {

namespace {

// The sound server first; ALSA for systems without one. Other drivers may start servers of
// their own or wait for hardware, which a screen saver must never do.
constexpr const char* Drivers = "pulse,alsa";
constexpr int BytesPerSample = 2;

// libout123's ALSA module installs an error handler in alsa-lib and leaves it there when the
// module is unloaded with its handle: the next ALSA error of anyone else in the process (GStreamer's
// ALSA output, for one) would call into unmapped code. alsa-lib's own handler is put back.
void DeleteOutput(out123_handle* handle)
{
    out123_del(handle);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!alsa)
        return;
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHandler = int (*)(ErrorHandler);
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(nullptr);
    dlclose(alsa);
}

} // namespace

WaveOutput::~WaveOutput()
{
    Close();
}

void WaveOutput::Open(int device, long rate, int channels, size_t bufferBytes)
{
    Close();
    if (device != 0) {
        throw EAudioError("wave output device " + std::to_string(device) + " does not exist");
    }
    if (rate <= 0 || channels <= 0) {
        throw EAudioError("wave output format is not valid");
    }
    handle_ = out123_new();
    if (!handle_) {
        throw EAudioError("wave output: out of memory");
    }
    const double bytesPerSecond = static_cast<double>(rate) * channels * BytesPerSample;
    out123_param_int(handle_, OUT123_ADD_FLAGS, OUT123_QUIET);
    out123_param_float(handle_, OUT123_DEVICEBUFFER, static_cast<double>(bufferBytes) / bytesPerSecond);
    out123_param_string(handle_, OUT123_NAME, "Mirovane MPEG audio");
    if (out123_open(handle_, Drivers, nullptr) != 0 ||
        out123_start(handle_, rate, channels, MPG123_ENC_SIGNED_16) != 0) {
        const std::string reason = out123_strerror(handle_);
        DeleteOutput(handle_);
        handle_ = nullptr;
        throw EAudioError("wave output cannot be opened: " + reason);
    }
}

void WaveOutput::Write(void* data, size_t bytes)
{
    if (!handle_) {
        throw EAudioError("wave output is not open");
    }
    if (out123_play(handle_, data, bytes) != bytes) {
        throw EAudioError(std::string("wave output failed: ") + out123_strerror(handle_));
    }
}

void WaveOutput::Drain()
{
    if (handle_) {
        out123_drain(handle_);
    }
}

void WaveOutput::Close()
{
    if (!handle_) {
        return;
    }
    out123_drop(handle_);
    DeleteOutput(handle_);
    handle_ = nullptr;
}

} // namespace platform
