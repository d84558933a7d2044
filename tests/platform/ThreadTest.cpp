/*
 * Tests the worker thread class: Synchronize hands a call to the main thread, where either the
 * event loop or WaitFor serves it. An exception thrown by a handed-over call surfaces in the main
 * thread's event processing, and the worker goes on.
 */
#include "platform/Thread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Hands `count` calls to the main thread, then ends.
class Counter : public platform::TThread {
public:
    explicit Counter(int count) : count_(count) {}
    // Terminate and then WaitFor stop the worker before the members it writes are destroyed.
    ~Counter() override
    {
        Terminate();
        WaitFor();
    }
    int ran = 0;
    std::thread::id ranOn;

protected:
    void Execute() override
    {
        // Terminated is checked before each hand-over, so a stop request ends the loop between
        // calls.
        for (int i = 0; i < count_ && !Terminated(); ++i)
            Synchronize([this] {
                // Both fields are written inside the handed-over call, on the main thread, which
                // is also where the test reads them.
                ++ran;
                ranOn = std::this_thread::get_id();
            });
    }

private:
    int count_;
};

} // namespace

TEST(TThread, HandOversRunOnTheMainThreadFromTheEventLoop)
{
    Counter counter(50);
    counter.Start();
    QElapsedTimer timer;
    timer.start();
    // Processes events for up to five seconds while waiting for all 50 hand-overs.
    while (counter.ran < 50 && timer.elapsed() < 5000)
        QCoreApplication::processEvents();
    EXPECT_EQ(counter.ran, 50);
    EXPECT_EQ(counter.ranOn, std::this_thread::get_id());
}

TEST(TThread, WaitForServesThePendingHandOverInsteadOfDeadlocking)
{
    Counter counter(1000000);
    counter.Start();
    // No event loop runs here: only WaitFor can serve the worker's hand-overs.
    while (counter.ran == 0)
        std::this_thread::yield(), QCoreApplication::processEvents();
    counter.Terminate();
    counter.WaitFor();
    EXPECT_GT(counter.ran, 0);
    // Fewer calls than requested ran, so the stop cut the loop short.
    EXPECT_LT(counter.ran, 1000000);
}

namespace {

class Thrower : public platform::TThread {
public:
    ~Thrower() override
    {
        Terminate();
        WaitFor();
    }
    // Atomic because the worker increments it while the main thread polls it.
    std::atomic<int> handedOver{0};

protected:
    void Execute() override
    {
        for (int i = 0; i < 2; ++i) {
            Synchronize([] { throw std::runtime_error("tick failed"); });
            // Reached only after the hand-over has returned in spite of the throw.
            ++handedOver;
        }
    }
};

} // namespace

TEST(TThread, AHandOverThatThrowsDoesNotHangTheWorker)
{
    Thrower thread;
    thread.Start();
    int thrown = 0;
    QElapsedTimer timer;
    timer.start();
    while (thread.handedOver < 2 && timer.elapsed() < 5000) {
        try {
            QCoreApplication::processEvents();
        } catch (const std::runtime_error&) {
            ++thrown;
        }
    }
    EXPECT_EQ(thread.handedOver, 2);
    EXPECT_EQ(thrown, 2);
}
