#pragma once

#include <cstddef>

struct out123_struct;

namespace platform {

// The wave output device: 16-bit PCM to the system's sound server (PulseAudio or PipeWire),
// else ALSA. Opened on one thread, it may be written on another, never on two at once.
// Failures raise `EAudioError`.
class WaveOutput {
public:
    WaveOutput() = default;
    ~WaveOutput();
    WaveOutput(const WaveOutput&) = delete;
    WaveOutput& operator=(const WaveOutput&) = delete;

    // Opens output device `device` (0 is the default and the only one) for signed 16-bit
    // samples, keeping about `bufferBytes` queued ahead of the speakers.
    void Open(int device, long rate, int channels, size_t bufferBytes);
    bool IsOpen() const { return handle_ != nullptr; }

    // Hands the bytes over, waiting while the device is full. The driver may change them in place.
    void Write(void* data, size_t bytes);

    // Waits until everything written has been played.
    void Drain();

    // Drops whatever is not yet played and releases the device.
    void Close();

private:
    out123_struct* handle_ = nullptr;
};

} // namespace platform
