#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

// A worker thread with a termination request and a synchronous hand-over of calls to the main
// thread (the thread that runs the Qt event loop). The main thread serves hand-overs from its
// event loop, and also while it waits in WaitFor, so stopping a worker that is waiting for a
// hand-over never deadlocks.
class TThread {
public:
    TThread();
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void Start();
    void Terminate() { terminated_.store(true); }
    bool Terminated() const { return terminated_.load(); }
    const std::atomic<bool>& TerminatedFlag() const { return terminated_; }

    // Main thread: waits until Execute has returned, running the worker's hand-overs meanwhile.
    void WaitFor();

protected:
    virtual void Execute() = 0;

    // Worker: runs `call` on the main thread and returns when it has run.
    void Synchronize(const std::function<void()>& call);

private:
    void ServePending();

    std::thread thread_;
    std::atomic<bool> terminated_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    const std::function<void()>* pending_ = nullptr;
    bool serving_ = false;
    bool finished_ = false;
    // Shared with the queued event so that it is harmless after the thread object is gone.
    std::shared_ptr<std::function<void()>> serveFromEventLoop_;
};

} // namespace platform
