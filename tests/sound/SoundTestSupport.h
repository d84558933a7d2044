#pragma once

#include "tests/common/TempDir.h"

#include <QElapsedTimer>
#include <QProcess>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace soundtest {

// Runs the event loop for `ms` milliseconds: the audio engine's notifications arrive through it.
void Wait(int ms);

// Runs the event loop until `done` holds or `ms` milliseconds have passed; returns done().
bool WaitFor(const std::function<bool()>& done, int ms);

// The Windows-form path of a host path (through the drive table).
std::string WindowsPath(const std::filesystem::path& hostPath);

// A null sink of its own on the test sound server, which is this process's default output while
// the object lives, so that tests running side by side never hear each other.
class PrivateSink {
public:
    PrivateSink();
    ~PrivateSink();
    PrivateSink(const PrivateSink&) = delete;
    PrivateSink& operator=(const PrivateSink&) = delete;

    // False when there is no sound server to load it on.
    bool Loaded() const { return !module_.empty(); }
    const std::string& Name() const { return name_; }

    // A suspended sink takes no sound: a client's writes wait until it is resumed.
    void Suspend(bool suspended) const;

    // The application names of the streams that play into this sink now.
    std::vector<std::string> PlayingClients() const;

private:
    std::string name_;
    std::string module_;
    std::unique_ptr<test::ScopedEnv> defaultSink_;
};

// Records the monitor of a sink, mono, 16 bits, 44100 Hz, from its creation on. Times are
// seconds of recording.
class Recorder {
public:
    static constexpr int Rate = 44100;

    explicit Recorder(const std::string& sink);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // False when the recording did not start.
    bool Started() const { return started_; }
    // Seconds recorded so far.
    double Now();
    // Root mean square between two times, 1.0 being full scale.
    double Rms(double from, double to);
    // The dominant frequency of a tone between two times, from its zero crossings.
    double Frequency(double from, double to);
    // The first time at or after `from` whose 20 ms window carries sound; -1 when none.
    double SoundStart(double from);
    // The end of the last 20 ms window before `before` that carries sound; -1 when none.
    double SoundEnd(double before);

private:
    void Collect();
    size_t Index(double seconds) const;

    QProcess process_;
    QByteArray pending_;
    std::vector<int16_t> samples_;
    bool started_ = false;
};

// Records the monitor of a sink without asking it for a latency, as a listener that leaves the
// sink at its own (up to 2 s ahead) does, and notes when sound arrives. Times are milliseconds
// since the recorder's creation.
class ArrivalRecorder {
public:
    explicit ArrivalRecorder(const std::string& sink);
    ~ArrivalRecorder();
    ArrivalRecorder(const ArrivalRecorder&) = delete;
    ArrivalRecorder& operator=(const ArrivalRecorder&) = delete;

    bool Started() const { return started_; }
    qint64 Elapsed() const { return clock_.elapsed(); }
    // Takes in what has arrived; call it often, as arrivals are timed when taken in.
    void Listen();
    // Runs the event loop for `ms` milliseconds, listening.
    void ListenFor(int ms);
    // Forgets the sound heard so far.
    void Forget();
    // When the first and the last sound since Forget() arrived; -1 when none.
    qint64 FirstSound() const { return firstSound_; }
    qint64 LastSound() const { return lastSound_; }
    // How long sound was heard since Forget(), from the count of samples that carry sound.
    qint64 HeardMs() const { return loudSamples_ * 1000 / Recorder::Rate; }
    // When each sound that follows a tenth of a second of silence arrived, from the start on.
    const std::vector<qint64>& Onsets() const { return onsets_; }

private:
    QProcess process_;
    QElapsedTimer clock_;
    QByteArray pending_;
    qint64 firstSound_ = -1;
    qint64 lastSound_ = -1;
    qint64 loudSamples_ = 0;
    std::vector<qint64> onsets_;
    // Samples since the last sound; the start counts as silence.
    int silentSamples_ = Recorder::Rate / 10;
    bool started_ = false;
};

// Fixtures, made with the system's tools or by hand.
bool WriteBytes(const std::filesystem::path& file, const std::string& bytes);
// A stereo 16-bit 44100 Hz WAV of a tone; `synth` is sox's synth effect ("sine 440",
// "sine 200:2000" for a linear sweep).
bool MakeWav(const std::filesystem::path& file, double seconds, const std::string& synth = "sine 440");
// The same as MPEG audio layer 3 or 2 at 128 kbit/s.
bool MakeMp3(const std::filesystem::path& file, double seconds, const std::string& synth = "sine 440");
bool MakeMp2(const std::filesystem::path& file, double seconds, const std::string& synth = "sine 440");
// MPEG audio layer 1, mono, 48 kHz, 128 kbit/s, written frame by frame: a steady tone.
std::string LayerOneTone(double seconds);
// A standard MIDI file holding one organ note (A4) for about `seconds`.
std::string MidiNote(double seconds);
// A MIDI file in its RIFF wrapper (RMI).
std::string RiffMidi(const std::string& midi);

// Silence on the sink's monitor is exact zeros; anything audible is far above this.
inline constexpr double SoundLevel = 0.002;

} // namespace soundtest
