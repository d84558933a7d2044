/*
 * Thread-local state lets RunOnMainThread find the TThread it runs on and StopRequested find its
 * flag. A hand-over stores a pointer to the worker's call under mutex_, posts an event to the main
 * thread and waits until pending_ is cleared, either by that event or by WaitFor.
 */
#include "platform/Thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <memory>

namespace platform {

namespace {

thread_local TThread* currentWorker = nullptr;
thread_local const std::atomic<bool>* currentStop = nullptr;

} // namespace

TThread::TThread() : serveFromEventLoop_(std::make_shared<std::function<void()>>([this] { ServePending(); }))
{
}

TThread::~TThread()
{
    // The owner stops the thread first; this only keeps a forgotten thread from outliving us.
    if (thread_.joinable()) {
        Terminate();
        WaitFor();
    }
    *serveFromEventLoop_ = nullptr;
}

void TThread::Start()
{
    thread_ = std::thread([this] {
        currentWorker = this;
        TStopScope stop(terminated_);
        Execute();
        std::lock_guard lock(mutex_);
        finished_ = true;
        changed_.notify_all();
    });
}

void TThread::Synchronize(const std::function<void()>& call)
{
    std::unique_lock lock(mutex_);
    // The pointer stays valid because this call waits below until it is cleared.
    pending_ = &call;
    std::weak_ptr<std::function<void()>> serve = serveFromEventLoop_;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [serve] {
            // The event may run after the TThread is gone or after its destructor emptied the
            // function; it then does nothing.
            if (auto f = serve.lock(); f && *f)
                (*f)();
        },
        Qt::QueuedConnection);
    changed_.wait(lock, [this] { return pending_ == nullptr; });
}

void TThread::ServePending()
{
    std::unique_lock lock(mutex_);
    // A call that runs a nested event loop (a message box) must not be started a second time.
    const std::function<void()>* call = pending_;
    // The queued event and WaitFor may both reach here for one hand-over; whichever comes second
    // finds pending_ cleared or serving_ set and returns.
    if (!call || serving_)
        return;
    serving_ = true;
    lock.unlock();
    // The worker goes on even when the call throws; the exception continues to the caller.
    struct Release {
        TThread& thread;
        ~Release()
        {
            std::lock_guard guard(thread.mutex_);
            thread.serving_ = false;
            thread.pending_ = nullptr;
            thread.changed_.notify_all();
        }
    } release{*this};
    (*call)();
}

void TThread::WaitFor()
{
    if (!thread_.joinable())
        return;
    for (;;) {
        std::unique_lock lock(mutex_);
        // Also wakes for a hand-over nobody serves yet: the main thread is blocked here, so its
        // event loop cannot run it.
        changed_.wait(lock, [this] { return finished_ || (pending_ != nullptr && !serving_); });
        if (finished_)
            break;
        lock.unlock();
        ServePending();
    }
    thread_.join();
}

void RunOnMainThread(const std::function<void()>& call)
{
    QCoreApplication* application = QCoreApplication::instance();
    // A worker always hands over; other threads run the call themselves when there is no
    // application or they are its thread, and otherwise block on a queued call.
    if (currentWorker)
        currentWorker->Synchronize(call);
    else if (!application || QThread::currentThread() == application->thread())
        call();
    else
        QMetaObject::invokeMethod(application, call, Qt::BlockingQueuedConnection);
}

bool StopRequested()
{
    return currentStop && currentStop->load(std::memory_order_relaxed);
}

// Keeps the thread's previous flag, so nested scopes restore it in reverse order.
TStopScope::TStopScope(const std::atomic<bool>& stop) : outer_(currentStop)
{
    currentStop = &stop;
}

TStopScope::~TStopScope()
{
    currentStop = outer_;
}

} // namespace platform
