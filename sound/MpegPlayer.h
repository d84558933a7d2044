#pragma once

#include "sound/MpegDecoder.h"
#include "sound/MpegPlayback.h"

#include <QObject>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sound {

// What the player reports about itself.
enum class TMpegNotify { Start, Restart, Pause, Stop };

// The audio engine's player: decodes MPEG audio layers 1, 2 and 3 on threads of its own and
// plays it through the wave output device. Its operations are called on the main thread, never
// wait for the sound server, and the main thread receives its notifications (queued, in the
// order they happened).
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

    // Stops playing at once, dropping the sound not yet heard; Start carries on from here.
    void Stop();

    bool Playing() const { return current_ && !current_->Ended(); }

signals:
    void Notify(sound::TMpegNotify event);

private:
    void Retire();
    void ReleaseFinished();
    void Post(TMpegNotify event);

    std::string hostPath_; // empty: no file open
    int64_t resumeFrame_ = 0;
    std::shared_ptr<TMpegPlayback> current_;
    // Stopped runs whose threads are still dropping their sound and letting go of the device.
    std::vector<std::shared_ptr<TMpegPlayback>> finishing_;
};

} // namespace sound
