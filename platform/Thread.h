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
    friend void RunOnMainThread(const std::function<void()>& call);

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

// Runs `call` on the main thread and returns when it has run: at once when called there, through
// the worker's hand-over on a TThread's worker. Code that may run on either (a message box, the
// media player) reaches the main thread's windows through it.
void RunOnMainThread(const std::function<void()>& call);

// Long work (reading or playing a metafile, decoding a picture) asks between its parts whether the
// thread it runs on is to end, and then stops early: its result is never used. True on a TThread's
// worker once it is terminated, and inside a TStopScope once its flag is set.
bool StopRequested();

// Makes `stop` the stop request of the calling thread for as long as it lives.
class TStopScope {
public:
    explicit TStopScope(const std::atomic<bool>& stop);
    ~TStopScope();
    TStopScope(const TStopScope&) = delete;
    TStopScope& operator=(const TStopScope&) = delete;

private:
    const std::atomic<bool>* outer_;
};

} // namespace platform
