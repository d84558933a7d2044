#pragma once

#include "platform/Bitmap.h"
#include "platform/Thread.h"
#include "saver/ScreenSource.h"
#include "saver/compose/ScreenGeometry.h"
#include "saver/compose/TransitionOrder.h"

#include <QRect>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace sound {
class TSoundPlayer;
}

namespace saver {

class TDrawTarget;

// The only failure that stops an engine from being built.
class SaverException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Extra milliseconds per transition step for a cell of the given size.
int AreaDelay(int cellWidth, int cellHeight);

// Extra milliseconds per transition step for "TransSpeed" 0 to 5; 0 for any other value.
int SpeedDelayFor(int transSpeed);

// `TSaverBasics`: turns the preferences, or a screen design, into a timed sequence of screens
// with transitions on one drawing target. Its worker thread keeps time and does the slow part:
// it loads the first screen and every next one and composes them, while the main thread only
// draws steps and takes input. At most once a display frame it hands the steps due by then to the
// main thread as one batch and waits until they have run; a batch ends before a step that needs
// a screen loaded or composed, so the two threads never touch the screen source at once and every
// random draw keeps its order.
class TSaverBasics : public platform::TThread {
public:
    // Builds everything for `settings` (or the design they name) and starts the worker.
    // `fullScreen` false is the preview. `targetRect` is the target's rectangle; `sound` plays the
    // sounds (null: none; the preview never plays any). With `manualStart` (tests) no worker runs:
    // the engine is built, first screen included, at that clock value and stepped by calling Tick
    // or RunDueSteps, which then load and compose themselves.
    // Throws SaverException "Memory Allocation Failed!" when the cell arrays cannot be had.
    TSaverBasics(TDrawTarget& target, bool fullScreen, const QRect& targetRect,
                 const settings::TScrnSavSettings& settings, sound::TSoundPlayer* sound,
                 std::optional<uint32_t> manualStart = std::nullopt);

    // Stops the worker if the owner has not.
    ~TSaverBasics() override;

    // Records a repaint request (main thread).
    void AddDamage(const QRect& rect);

    // Requests termination and waits until the worker has ended, running its pending tick. A
    // screen being loaded or composed is cut short.
    void Stop();

    // The system's password check is showing its dialog over the target: the next repaint ends
    // the running transition and restores the screen whole (main thread).
    void PasswordDialogShown() { passwordDialogShown_ = true; }

    // One step of the engine at clock value `now`: a repaint, one transition cell, or a change
    // of screen. Runs on the main thread.
    void Tick(uint32_t now);

    // Runs, as Ticks at the times they were due, every step due by clock value `now`; false when
    // they were repaints only. Runs on the main thread.
    bool RunDueSteps(uint32_t now);

    // What a test may look at (without a worker, or once it has stopped).
    const TScreenSource& Source() const { return *source_; }
    bool RevealPhase() const { return revealPhase_; }
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    int CellCount() const { return cellCount_; }
    int CellStep() const { return cellStep_; }
    int StepDelay() const;
    const std::vector<CellOrigin>& CellOrder() const { return cellOrder_; }

protected:
    void Execute() override;

private:
    // What the worker does before the main thread can take the next step.
    enum class Work { None, ChangeScreen, Compose };

    void BuildSource(const settings::TScrnSavSettings& settings);
    Work WorkBefore(uint32_t due) const;
    bool ScreenChangeDue(uint32_t now) const;
    bool RepaintShowsComposition() const;
    void DoWork();
    void NextScreen();
    // Whether the steps before the hold time ends can only do nothing, so the worker sleeps
    // until then or until a repaint request.
    bool Holding() const;
    uint32_t NextStepDue();
    void WaitForClock(uint32_t due);
    void RepaintPath();
    void TransitionPath();
    void PlainPath();
    void NewTransition();
    void DrawScaled(const platform::TBitmap& bitmap);
    void CopyToScreen(const QRect& rect);
    void FillWithBrush(const QRect& rect);
    QRect CellRect(const CellOrigin& origin) const;
    uint32_t HoldTime() const;
    int FillStyle() const;

    TDrawTarget* target_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    bool passwordDialogShown_ = false;
    TRect damageRect_;
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    int stepsSinceRefresh_ = 0;
    bool previewMode_ = false;
    bool fullScreen_ = false;
    bool revealPhase_ = true;
    bool firstPaint_ = true;
    bool lowColour_ = false;
    sound::TSoundPlayer* sound_ = nullptr;
    // What the worker builds the screen source from.
    std::unique_ptr<settings::TScrnSavSettings> startSettings_;
    std::unique_ptr<TScreenSource> source_;
    bool workerRuns_ = false;
    // Set by a batch for the worker; read by it once the batch has run.
    Work work_ = Work::None;
    // The worker has loaded and composed the screen that the next step shows.
    bool screenReady_ = false;
    platform::TBitmap previewBuffer_;
    std::vector<CellOrigin> cellOrder_;
    std::vector<int32_t> cellScratch_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    int cellCount_ = 0;
    int cellStep_ = 0;
    uint32_t brushColor_ = 0;
    uint32_t nowTime_ = 0;
    uint32_t nextStepTime_ = 0;
    uint32_t nextPhaseTime_ = 0;
    int speedDelay_ = 0;

    // Shared with the worker: a hold during which it sleeps, and a request to wake it.
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool holding_ = false;
    bool wakeUp_ = false;
    uint32_t holdEnd_ = 0;
};

} // namespace saver
