#include "sound/MpegPlayer.h"

#include "platform/DriveTable.h"

#include <chrono>
#include <thread>

namespace sound {

namespace {

// How long the end of the program waits for stopped runs to let go of the sound server. A run
// still stuck in a write after this ends with the process, which also ends its sound.
constexpr auto ExitGrace = std::chrono::milliseconds(50);

} // namespace

TMpegPlayer::TMpegPlayer(QObject* parent) : QObject(parent) {}

TMpegPlayer::~TMpegPlayer()
{
    if (current_) {
        current_->Stop();
        Retire();
    }
    const auto deadline = std::chrono::steady_clock::now() + ExitGrace;
    while (!finishing_.empty() && std::chrono::steady_clock::now() < deadline) {
        ReleaseFinished();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (const std::shared_ptr<TMpegPlayback>& run : finishing_) {
        run->Release();
    }
}

void TMpegPlayer::SetFileName(const std::string& windowsPath)
{
    Stop();
    Retire();
    hostPath_.clear();
    const std::optional<std::string> hostPath = platform::ToHostPath(windowsPath);
    if (!hostPath) {
        throw EMpegError("no drive holds " + windowsPath);
    }
    try {
        TMpegDecoder probe(*hostPath);
    } catch (const EMpegError& error) {
        throw EMpegError(windowsPath + ": " + error.what());
    }
    hostPath_ = *hostPath;
    resumeFrame_ = 0;
}

void TMpegPlayer::Start()
{
    if (Playing()) {
        return;
    }
    if (hostPath_.empty()) {
        throw EMpegError("no MPEG audio file is open");
    }
    Retire(); // a run that reached the end by itself
    ReleaseFinished();
    current_ = TMpegPlayback::Start(std::make_unique<TMpegDecoder>(hostPath_), resumeFrame_, Device,
                                    {BufferSize, BufferCount}, [this] { Post(TMpegNotify::Stop); });
    Post(resumeFrame_ == 0 ? TMpegNotify::Start : TMpegNotify::Restart);
}

void TMpegPlayer::Stop()
{
    if (!current_ || !current_->Stop()) {
        return; // nothing plays, or the end of the run is already on its way
    }
    Post(current_->ReachedEnd() ? TMpegNotify::Stop : TMpegNotify::Pause);
    Retire();
    ReleaseFinished();
}

// Moves the current run, ended or stopped, among those finishing, keeping where it got to.
void TMpegPlayer::Retire()
{
    if (!current_) {
        return;
    }
    resumeFrame_ = current_->ResumeFrame();
    finishing_.push_back(std::move(current_));
    current_.reset();
}

void TMpegPlayer::ReleaseFinished()
{
    std::erase_if(finishing_, [](const std::shared_ptr<TMpegPlayback>& run) {
        if (!run->Finished()) {
            return false;
        }
        run->Release();
        return true;
    });
}

void TMpegPlayer::Post(TMpegNotify event)
{
    QMetaObject::invokeMethod(
        this, [this, event] { emit Notify(event); }, Qt::QueuedConnection);
}

} // namespace sound
