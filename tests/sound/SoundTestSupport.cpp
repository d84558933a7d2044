#include "tests/sound/SoundTestSupport.h"

#include "platform/DriveTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QThread>
#include <cmath>
#include <fstream>
#include <unistd.h>

namespace soundtest {

namespace {

// Runs a program to its end; its standard output, or none when it failed.
std::optional<QString> Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A timeout, a crash or a nonzero exit code all give nullopt, so callers cannot tell these
    // failures apart. Only standard output is returned.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString Q(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

bool Encode(const std::filesystem::path& file, double seconds, const std::string& synth,
            const QString& encoder)
{
    // The intermediate WAV sits beside the target and is named after it. It is removed whether or
    // not encoding worked, and the && means the encoder never runs when MakeWav failed.
    const std::filesystem::path wav = file.string() + ".source.wav";
    const bool made =
        MakeWav(wav, seconds, synth) && Run(encoder, {"--quiet", "-b", "128", Q(wav), Q(file)}).has_value();
    std::filesystem::remove(wav);
    return made;
}

// Writes bits most significant first.
class BitWriter {
public:
    // Appends the low `bits` bits of value, top bit first, and starts a fresh zero byte whenever
    // the bit count reaches a byte boundary. Example: Put(0xFFF, 12) then Put(1, 1) gives the
    // bytes 0xFF, 0xF8 with 13 bits used.
    void Put(uint32_t value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            if (used_ % 8 == 0) {
                bytes_.push_back('\0');
            }
            if ((value >> i) & 1U) {
                bytes_.back() = static_cast<char>(bytes_.back() | (0x80 >> (used_ % 8)));
            }
            ++used_;
        }
    }
    // resize zero-fills up to size bytes. In LayerOneTone a frame writes 32 header bits, 128
    // allocation bits, 6 scale-factor bits and 48 sample bits, which is 214 bits in 27 bytes, so
    // Padded(128) adds 101 zero bytes.
    std::string Padded(size_t size)
    {
        bytes_.resize(size, '\0');
        return bytes_;
    }

private:
    std::string bytes_;
    size_t used_ = 0;
};

// Most significant byte first, as the MIDI header fields are stored: BigEndian(6, 4) gives 00 00
// 00 06.
std::string BigEndian(uint32_t value, int bytes)
{
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return out;
}

// Least significant byte first, the order used for the RIFF chunk sizes in RiffMidi.
std::string LittleEndian32(uint32_t value)
{
    std::string out;
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return out;
}

} // namespace

// Sleeps in 2 ms steps between event-loop passes of up to 5 ms each, so the wait can run a few
// milliseconds past ms.
void Wait(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

bool WaitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    // done is evaluated once more after the loop, so a condition that turns true right at the
    // timeout still counts. With ms of 0 no events are processed and done is only checked.
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return done();
}

std::string WindowsPath(const std::filesystem::path& hostPath)
{
    // An empty string when ToWindowsPath yields no value for the path.
    return platform::ToWindowsPath(hostPath.string()).value_or("");
}

PrivateSink::PrivateSink()
{
    static int count = 0;
    // The counter keeps names apart within one process and the pid keeps them apart across
    // processes, as in mirovane_test_4242_1 and then mirovane_test_4242_2.
    name_ = "mirovane_test_" + std::to_string(getpid()) + "_" + std::to_string(++count);
    const std::optional<QString> module =
        Run("pactl", {"load-module", "module-null-sink", QString::fromStdString("sink_name=" + name_),
                      "rate=44100", "channels=2"});
    if (module) {
        // load-module prints the new module's index. Keeping it nonempty is what makes Loaded()
        // true, and the destructor needs it to unload the module.
        module_ = module->trimmed().toStdString();
        defaultSink_ = std::make_unique<test::ScopedEnv>("PULSE_SINK", name_);
    }
}

PrivateSink::~PrivateSink()
{
    // Only a loaded module is unloaded, and the result of the unload is ignored.
    if (Loaded()) {
        Run("pactl", {"unload-module", QString::fromStdString(module_)});
    }
}

void PrivateSink::Suspend(bool suspended) const
{
    Run("pactl", {"suspend-sink", QString::fromStdString(name_), suspended ? "1" : "0"});
}

std::vector<std::string> PrivateSink::PlayingClients() const
{
    // Both listings are needed because sink-inputs name their sink only by index, and only the
    // short sinks list maps that index to name_.
    const std::optional<QString> sinks = Run("pactl", {"list", "short", "sinks"});
    const std::optional<QString> inputs = Run("pactl", {"list", "sink-inputs"});
    std::vector<std::string> clients;
    // If either listing fails, the result is an empty list, which looks the same as no stream
    // playing.
    if (!sinks || !inputs) {
        return clients;
    }
    // If no sink matches name_, sinkIndex stays empty, and no stream counts as ours because a Sink
    // line always captures at least one digit.
    QString sinkIndex;
    for (const QString& line : sinks->split('\n')) {
        const QStringList fields = line.split('\t');
        if (fields.size() > 1 && fields[1].toStdString() == name_) {
            sinkIndex = fields[0];
        }
    }
    // One block per stream: "Sink: N" and "Corked: yes|no" come before its "application.name =
    // "..."" property. A paused (corked) stream plays nothing.
    bool ours = false;
    bool corked = false;
    static const QRegularExpression sinkLine(R"(^\s*Sink:\s*(\d+))");
    static const QRegularExpression corkedLine(R"(^\s*Corked:\s*yes)");
    static const QRegularExpression nameLine(R"re(^\s*application\.name = "(.*)")re");
    for (const QString& line : inputs->split('\n')) {
        // Each new block resets both flags, so one stream's state never carries into the next.
        if (line.startsWith("Sink Input #")) {
            ours = false;
            corked = false;
        }
        if (const QRegularExpressionMatch match = sinkLine.match(line); match.hasMatch()) {
            ours = match.captured(1) == sinkIndex;
        }
        if (corkedLine.match(line).hasMatch()) {
            corked = true;
        }
        // A name is taken only when it follows the Sink and Corked lines of its own block.
        if (const QRegularExpressionMatch match = nameLine.match(line); match.hasMatch() && ours && !corked) {
            clients.push_back(match.captured(1).toStdString());
        }
    }
    return clients;
}

Recorder::Recorder(const std::string& sink)
{
    process_.start("parec", {QString::fromStdString("--device=" + sink + ".monitor"), "--raw",
                             "--format=s16le", "--rate=44100", "--channels=1", "--latency-msec=10"});
    // Started also requires 50 ms of samples to have been read. A parec that launches but delivers
    // nothing reports false after up to 5 s more.
    started_ = process_.waitForStarted(5000) && WaitFor([this] { return Now() > 0.05; }, 5000);
}

Recorder::~Recorder()
{
    process_.kill();
    process_.waitForFinished(5000);
}

void Recorder::Collect()
{
    pending_ += process_.readAllStandardOutput();
    // An odd trailing byte stays in pending_ until its partner arrives, so a sample is never split
    // across reads: 5 bytes give two samples and keep one byte.
    const qsizetype whole = pending_.size() / 2 * 2;
    for (qsizetype i = 0; i < whole; i += 2) {
        const auto low = static_cast<uint8_t>(pending_[i]);
        const auto high = static_cast<uint8_t>(pending_[i + 1]);
        samples_.push_back(static_cast<int16_t>(low | (high << 8)));
    }
    pending_.remove(0, whole);
}

size_t Recorder::Index(double seconds) const
{
    // Clamps to the recorded range, so negative times map to 0 and times past the end map to
    // samples_.size(). For example, 0.5 s maps to index 22050.
    const double index = std::max(0.0, seconds) * Rate;
    return std::min(samples_.size(), static_cast<size_t>(index));
}

double Recorder::Now()
{
    // Polls without blocking. The recorded duration serves as this recorder's clock, and every
    // query calls Now first to take in new samples.
    process_.waitForReadyRead(0);
    Collect();
    return static_cast<double>(samples_.size()) / Rate;
}

double Recorder::Rms(double from, double to)
{
    Now();
    const size_t begin = Index(from);
    const size_t end = Index(to);
    // Empty or reversed ranges, and ranges lying wholly past the recording, give 0.
    if (end <= begin) {
        return 0.0;
    }
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i) {
        const double value = samples_[i] / 32768.0;
        sum += value * value;
    }
    return std::sqrt(sum / static_cast<double>(end - begin));
}

double Recorder::Frequency(double from, double to)
{
    Now();
    const size_t begin = Index(from);
    const size_t end = Index(to);
    int crossings = 0;
    for (size_t i = begin + 1; i < end; ++i) {
        if ((samples_[i - 1] < 0) != (samples_[i] < 0)) {
            ++crossings;
        }
    }
    // Two sign changes make one cycle, and a zero sample counts as positive. A 440 Hz tone over
    // 0.1 s has about 88 crossings, which gives 88 / 2 / 0.1 = 440.
    return end > begin ? crossings / 2.0 / (static_cast<double>(end - begin) / Rate) : 0.0;
}

double Recorder::SoundStart(double from)
{
    const double end = Now();
    // Slides a 20 ms window in 5 ms steps, so the start is resolved to 5 ms. The last window tried
    // ends at or before the recorded end.
    for (double t = from; t + 0.02 <= end; t += 0.005) {
        if (Rms(t, t + 0.02) > SoundLevel) {
            return t;
        }
    }
    return -1.0;
}

double Recorder::SoundEnd(double before)
{
    // Scans backward from 20 ms before `before`, capped at the recorded length, and returns the
    // end of the first loud window it meets.
    for (double t = std::min(before, Now()) - 0.02; t >= 0; t -= 0.005) {
        if (Rms(t, t + 0.02) > SoundLevel) {
            return t + 0.02;
        }
    }
    return -1.0;
}

ArrivalRecorder::ArrivalRecorder(const std::string& sink)
{
    clock_.start();
    process_.start("parec", {QString::fromStdString("--device=" + sink + ".monitor"), "--raw",
                             "--format=s16le", "--rate=44100", "--channels=1", "--process-time-msec=10"});
    // Reports only that parec launched; unlike Recorder, it waits for no samples.
    started_ = process_.waitForStarted(5000);
}

ArrivalRecorder::~ArrivalRecorder()
{
    process_.kill();
    process_.waitForFinished(5000);
}

void ArrivalRecorder::Listen()
{
    process_.waitForReadyRead(0);
    pending_ += process_.readAllStandardOutput();
    // Every sample taken in by one call is stamped with that call's time, so arrival times are
    // only as fine as the polling.
    const qint64 now = clock_.elapsed();
    const qsizetype whole = pending_.size() / 2 * 2;
    for (qsizetype i = 0; i < whole; i += 2) {
        const auto sample = static_cast<int16_t>(static_cast<uint8_t>(pending_[i]) |
                                                 (static_cast<uint8_t>(pending_[i + 1]) << 8));
        // A single loud sample counts as sound, and a sample exactly at SoundLevel counts as
        // silence.
        if (std::abs(sample / 32768.0) <= SoundLevel) {
            ++silentSamples_;
            continue;
        }
        // A tenth of a second is 4410 samples. Because silentSamples_ starts at 4410, the first
        // sound ever heard is an onset.
        if (silentSamples_ >= Recorder::Rate / 10) {
            onsets_.push_back(now);
        }
        silentSamples_ = 0;
        ++loudSamples_;
        lastSound_ = now;
        if (firstSound_ < 0) {
            firstSound_ = now;
        }
    }
    pending_.remove(0, whole);
}

void ArrivalRecorder::ListenFor(int ms)
{
    WaitFor(
        [this] {
            Listen();
            return false;
        },
        ms);
}

void ArrivalRecorder::Forget()
{
    // Listens first, so sound already waiting is charged to the past and not to the next request.
    // onsets_ and the silence count are kept.
    Listen();
    firstSound_ = lastSound_ = -1;
    loudSamples_ = 0;
}

bool WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    return out.good();
}

bool MakeWav(const std::filesystem::path& file, double seconds, const std::string& synth)
{
    // With -n, sox reads no input and synthesizes instead. The synth string is split on spaces, so
    // "sine 200:2000" becomes two arguments. vol 0.5 halves the amplitude.
    QStringList arguments = {
        "-q", "-n", "-r", "44100", "-c", "2", "-b", "16", Q(file), "synth", QString::number(seconds)};
    arguments += QString::fromStdString(synth).split(' ');
    arguments += {"vol", "0.5"};
    return Run("sox", arguments).has_value();
}

bool MakeMp3(const std::filesystem::path& file, double seconds, const std::string& synth)
{
    return Encode(file, seconds, synth, "lame");
}

bool MakeMp2(const std::filesystem::path& file, double seconds, const std::string& synth)
{
    return Encode(file, seconds, synth, "twolame");
}

std::string LayerOneTone(double seconds)
{
    constexpr int SamplesPerFrame = 384;
    constexpr size_t FrameBytes = 128; // 12 * 128000 / 48000 slots of 4 bytes
    constexpr int ToneBand = 2;        // 1500 to 2250 Hz
    const int frames = static_cast<int>(seconds * 48000 / SamplesPerFrame);
    std::string stream;
    for (int frame = 0; frame < frames; ++frame) {
        BitWriter bits;
        bits.Put(0xFFF, 12); // sync
        bits.Put(1, 1);      // MPEG-1
        bits.Put(3, 2);      // layer I
        bits.Put(1, 1);      // no CRC
        bits.Put(4, 4);      // 128 kbit/s
        bits.Put(1, 2);      // 48 kHz
        bits.Put(0, 2);      // no padding, private bit
        bits.Put(3, 2);      // single channel
        bits.Put(0, 6);      // mode extension, copyright, original, emphasis
        for (int band = 0; band < 32; ++band) {
            bits.Put(band == ToneBand ? 3 : 0, 4); // 4 bits per sample in the tone's band only
        }
        bits.Put(6, 6); // scale factor 2^(1 - 6/3) = 0.5
        for (int sample = 0; sample < 12; ++sample) {
            bits.Put(15, 4); // a constant sample: a steady tone within the band
        }
        stream += bits.Padded(FrameBytes);
    }
    return stream;
}

std::string MidiNote(double seconds)
{
    constexpr int TicksPerQuarter = 480; // at the default tempo, 960 ticks a second
    // The length is in ticks at 960 a second, so 1.5 s gives 1440.
    const auto length = static_cast<uint32_t>(seconds * 960);
    std::string events;
    events += std::string("\x00\xC0\x13", 3);     // church organ: it holds its note
    events += std::string("\x00\x90\x45\x7F", 4); // A4 on, loud
    // Variable-length delta time of the note.
    std::string delta(1, static_cast<char>(length & 0x7F));
    // Seven bits per byte, most significant group first, with the high bit set on every byte but
    // the last. For example, 1440 is 0x5A0 and is written as 0x8B 0x20.
    for (uint32_t rest = length >> 7; rest > 0; rest >>= 7) {
        delta.insert(delta.begin(), static_cast<char>(0x80 | (rest & 0x7F)));
    }
    events += delta + std::string("\x80\x45\x00", 3);
    events += std::string("\x00\xFF\x2F\x00", 4); // end of track
    // The header gives format 0, one track and 480 ticks per quarter note. The track length counts
    // only the event bytes.
    return "MThd" + BigEndian(6, 4) + BigEndian(0, 2) + BigEndian(1, 2) + BigEndian(TicksPerQuarter, 2) +
           "MTrk" + BigEndian(static_cast<uint32_t>(events.size()), 4) + events;
}

std::string RiffMidi(const std::string& midi)
{
    const std::string data = "data" + LittleEndian32(static_cast<uint32_t>(midi.size())) + midi;
    // The RIFF size counts everything after the size field itself: the RMID tag plus the data
    // chunk. A 30-byte MIDI gives 4 + 38 = 42.
    return "RIFF" + LittleEndian32(static_cast<uint32_t>(4 + data.size())) + "RMID" + data;
}

} // namespace soundtest
