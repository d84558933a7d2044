#include "saver/SaverBasics.h"

#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/Palette.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "saver/DrawTarget.h"
#include "settings/CodedValues.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <new>

namespace saver {

namespace {

constexpr uint32_t Black = 0x000000;

// The worker hands steps over at most once a display frame: the display shows no more often.
constexpr uint32_t BatchIntervalMs = 16;

// A step due longer ago than this was held up by a long step (a screen composed) or a busy
// machine: the steps go on from now instead of catching up in a burst.
constexpr uint32_t MaxStepLagMs = 2 * BatchIntervalMs;

// A new random cell edge, 10 to 49 pixels.
int RandomCellEdge()
{
    return platform::Random(40) + 10;
}

// Strictly later on the wrapping clock.
bool ClockPassed(uint32_t now, uint32_t moment)
{
    return platform::ClockReached(now, moment + 1);
}

} // namespace

int AreaDelay(int cellWidth, int cellHeight)
{
    const int area = cellWidth * cellHeight;
    if (area < 434 || area > 2600)
        return 0;
    if (area <= 866)
        return 1;
    if (area <= 1299)
        return 2;
    if (area <= 1734)
        return 3;
    if (area <= 2165)
        return 4;
    return 5;
}

int SpeedDelayFor(int transSpeed)
{
    return transSpeed >= 1 && transSpeed <= 5 ? 1 << transSpeed : 0;
}

TSaverBasics::TSaverBasics(TDrawTarget& target, bool fullScreen, const QRect& targetRect,
                           const settings::TScrnSavSettings& settings, sound::TSoundPlayer* sound,
                           std::optional<uint32_t> manualStart)
    : target_(&target), damageRect_{targetRect.left(), targetRect.top(),
                                    targetRect.left() + targetRect.width(),
                                    targetRect.top() + targetRect.height()},
      targetWidth_(targetRect.width()), targetHeight_(targetRect.height())
{
    const QSize screen = platform::ScreenSize();
    screenWidth_ = screen.width();
    screenHeight_ = screen.height();
    lowColour_ = platform::ScreenBitsPerPixel() <= 8;
    fullScreen_ = fullScreen;
    previewMode_ = !fullScreen;
    sound_ = fullScreen_ ? sound : nullptr;

    // The screen source keeps these two as it was given them.
    if (previewMode_ && settings.TransOnOff != 0) {
        previewBuffer_.SetSize(screenWidth_, screenHeight_);
        if (!previewBuffer_.Empty())
            previewBuffer_.Canvas().FillRect(QRect(0, 0, screenWidth_, screenHeight_), Black);
    }

    speedDelay_ = SpeedDelayFor(settings.TransSpeed);
    if (settings.TransOnOff != 0) {
        // Enough cells for the smallest cell size, reserved once.
        try {
            const int cellCapacity = CellCapacityFor(screenWidth_, screenHeight_);
            cellOrder_.assign(cellCapacity, CellOrigin{});
            cellScratch_.assign(cellCapacity, 0);
        } catch (const std::bad_alloc&) {
            throw SaverException("Memory Allocation Failed!");
        }
    }
    brushColor_ = Black;

    if (manualStart) {
        BuildSource(settings);
        nextStepTime_ = nextPhaseTime_ = *manualStart;
    } else {
        startSettings_ = std::make_unique<settings::TScrnSavSettings>(settings);
        workerRuns_ = true;
        Start();
    }
}

// Loads the first screen: with a worker, on the worker, which reads the clock once it is done.
void TSaverBasics::BuildSource(const settings::TScrnSavSettings& settings)
{
    source_ = std::make_unique<TScreenSource>(settings, screenWidth_, screenHeight_, lowColour_, sound_,
                                              TerminatedFlag());
    if (source_->Settings().TransOnOff != 0)
        NewTransition();
}

TSaverBasics::~TSaverBasics()
{
    Stop();
}

void TSaverBasics::Stop()
{
    Terminate();
    {
        std::lock_guard lock(wakeMutex_);
        wakeUp_ = true;
    }
    wake_.notify_one();
    WaitFor();
}

void TSaverBasics::AddDamage(const QRect& rect)
{
    damageRect_.left = std::min(damageRect_.left, rect.left());
    damageRect_.top = std::min(damageRect_.top, rect.top());
    damageRect_.right = std::max(damageRect_.right, rect.left() + rect.width());
    damageRect_.bottom = std::max(damageRect_.bottom, rect.top() + rect.height());
    {
        std::lock_guard lock(wakeMutex_);
        holding_ = false;
        wakeUp_ = true;
    }
    wake_.notify_one();
}

int TSaverBasics::StepDelay() const
{
    return AreaDelay(cellWidth_, cellHeight_) + speedDelay_;
}

void TSaverBasics::Execute()
{
    BuildSource(*startSettings_);
    startSettings_.reset();
    nextStepTime_ = nextPhaseTime_ = platform::timeGetTime();
    uint32_t nextBatch = nextStepTime_;
    while (!Terminated()) {
        if (work_ != Work::None) {
            DoWork();
            continue;
        }
        const uint32_t due = NextStepDue();
        const uint32_t wakeAt = platform::ClockReached(due, nextBatch) ? due : nextBatch;
        const uint32_t now = platform::timeGetTime();
        if (!platform::ClockReached(now, wakeAt)) {
            WaitForClock(wakeAt);
            continue;
        }
        // A repaint alone starts no frame: the first cell follows the first repaint when due.
        bool stepped = false;
        Synchronize([this, now, &stepped] { stepped = RunDueSteps(now); });
        if (stepped)
            nextBatch = now + BatchIntervalMs;
    }
}

// Each step runs at the time it was due, so a batch draws the same cells at the same times as
// one hand-over per step would have. With a worker, a batch ends before a step that needs a screen
// loaded or composed: the worker does that first, and the step opens the next batch.
bool TSaverBasics::RunDueSteps(uint32_t now)
{
    bool stepped = false;
    uint32_t due = NextStepDue();
    if (ClockPassed(now, due + MaxStepLagMs))
        due = now;
    while (platform::ClockReached(now, due) && !Terminated()) {
        if (workerRuns_) {
            work_ = WorkBefore(due);
            if (work_ != Work::None)
                break;
        }
        stepped = stepped || damageRect_.bottom == 0;
        nextStepTime_ = due + static_cast<uint32_t>(StepDelay());
        Tick(due);
        due = NextStepDue();
    }
    return stepped;
}

// A step is due once the clock is past the time the last step set. While a screen holds, the
// steps before its end would do nothing, so the next one that can is due.
uint32_t TSaverBasics::NextStepDue()
{
    const uint32_t due = nextStepTime_ + 1;
    std::lock_guard lock(wakeMutex_);
    return holding_ && platform::ClockReached(holdEnd_, due) ? holdEnd_ : due;
}

// Sleeps until the clock reads `due`, a repaint request or a stop; at most 50 ms at a time, so
// that a termination request alone also ends the worker promptly.
void TSaverBasics::WaitForClock(uint32_t due)
{
    const auto deadline = std::min(platform::ClockTimePoint(due),
                                   std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
    std::unique_lock lock(wakeMutex_);
    wake_.wait_until(lock, deadline, [this] { return wakeUp_; });
    wakeUp_ = false;
}

// What the step due at `due` needs done off the main thread before it runs: the change of screen
// it starts, or the composition it shows.
TSaverBasics::Work TSaverBasics::WorkBefore(uint32_t due) const
{
    if (screenReady_)
        return Work::None;
    const bool repaint = damageRect_.bottom != 0;
    if (!repaint && ScreenChangeDue(due))
        return Work::ChangeScreen;
    if (source_->CompositionStale() && (!repaint || RepaintShowsComposition()))
        return Work::Compose;
    return Work::None;
}

bool TSaverBasics::ScreenChangeDue(uint32_t now) const
{
    if (source_->Settings().TransOnOff != 0)
        return revealPhase_ && cellStep_ == 0 && cellCount_ > 0;
    return ClockPassed(now, nextPhaseTime_);
}

bool TSaverBasics::RepaintShowsComposition() const
{
    if (source_->Settings().TransOnOff == 0)
        return true;
    return !previewMode_ && passwordDialogShown_ && revealPhase_;
}

// Worker: loads the next screen or composes the current one, while the main thread stays free
// for input. The screen is shown only by the step that follows, never when a stop cut it short.
void TSaverBasics::DoWork()
{
    if (work_ == Work::ChangeScreen) {
        source_->PrepareNextScreen();
        screenReady_ = true;
    }
    source_->ComposedBitmap();
    work_ = Work::None;
}

bool TSaverBasics::Holding() const
{
    const bool passDone = source_->Settings().TransOnOff == 0 || cellStep_ >= cellCount_;
    return damageRect_.bottom == 0 && passDone && !ClockPassed(nowTime_, nextPhaseTime_);
}

void TSaverBasics::Tick(uint32_t now)
{
    nowTime_ = now;
    // A screen the worker has made ready goes first; a repaint asked for meanwhile follows it.
    if (damageRect_.bottom != 0 && !screenReady_) {
        RepaintPath();
        damageRect_ = {};
    } else if (source_->Settings().TransOnOff != 0) {
        TransitionPath();
    } else {
        PlainPath();
    }
    std::lock_guard lock(wakeMutex_);
    holding_ = Holding();
    holdEnd_ = nextPhaseTime_ + 1;
}

// A repaint redraws the whole target, whatever the damaged part.
void TSaverBasics::RepaintPath()
{
    const settings::TScrnSavSettings& settings = source_->Settings();
    if (previewMode_) {
        DrawScaled(settings.TransOnOff != 0 ? previewBuffer_ : source_->ComposedBitmap());
        return;
    }
    const QRect screen(0, 0, screenWidth_, screenHeight_);
    if (settings.TransOnOff != 0) {
        if (firstPaint_ && FillStyle() != settings::FillStyle::None)
            FillWithBrush(screen);
        // The password dialog covered the screen: the running transition ends and the screen
        // is restored whole. Otherwise the transition repaints it cell by cell.
        if (passwordDialogShown_) {
            cellStep_ = cellCount_;
            if (revealPhase_) {
                nextPhaseTime_ = nowTime_ + HoldTime();
                CopyToScreen(screen);
            } else {
                FillWithBrush(screen);
            }
            passwordDialogShown_ = false;
        }
    } else {
        if (lowColour_)
            source_->RealizePalettes(target_->Canvas());
        CopyToScreen(screen);
    }
    firstPaint_ = false;
}

void TSaverBasics::TransitionPath()
{
    if (cellStep_ < cellCount_) {
        const QRect workRect = CellRect(cellOrder_[cellStep_]);
        const bool lastCell = cellStep_ + 1 == cellCount_;
        if (revealPhase_) {
            if (cellStep_ == 0) {
                NextScreen();
                if (lowColour_)
                    source_->RealizePalettes(target_->Canvas());
            }
            if (previewMode_)
                previewBuffer_.Canvas().CopyRect(workRect, source_->ComposedBitmap().Image(), workRect);
            else
                CopyToScreen(workRect);
            if (lastCell)
                nextPhaseTime_ = nowTime_ + HoldTime();
        } else {
            nextPhaseTime_ = nowTime_;
            const int style = FillStyle();
            if (style == settings::FillStyle::RandomColour) {
                const uint32_t red = platform::Random(256);
                const uint32_t green = platform::Random(256);
                const uint32_t blue = platform::Random(256);
                brushColor_ = red | green << 8 | blue << 16;
            } else if (style == settings::FillStyle::Black) {
                brushColor_ = Black;
            }
            if (previewMode_)
                previewBuffer_.Canvas().FillRect(workRect, brushColor_);
            else
                FillWithBrush(workRect);
        }
        // Scaling the whole screen down costs far more than a cell, so the preview shows its
        // progress every 31 cells and at the end of each pass.
        if (previewMode_) {
            if (lastCell)
                stepsSinceRefresh_ = 32;
            if (stepsSinceRefresh_ > 30) {
                stepsSinceRefresh_ = 0;
                DrawScaled(previewBuffer_);
            }
        }
        ++cellStep_;
        ++stepsSinceRefresh_;
    } else if (ClockPassed(nowTime_, nextPhaseTime_)) {
        revealPhase_ = !revealPhase_;
        if (FillStyle() == settings::FillStyle::None)
            revealPhase_ = true;
        NewTransition();
    }
}

void TSaverBasics::NewTransition()
{
    cellWidth_ = RandomCellEdge();
    cellHeight_ = RandomCellEdge();
    cellCount_ = std::max(0, BuildTransitionOrder(cellWidth_, cellHeight_, screenWidth_, screenHeight_,
                                                  cellOrder_, cellScratch_, TerminatedFlag()));
    cellStep_ = 0;
}

void TSaverBasics::PlainPath()
{
    if (!ClockPassed(nowTime_, nextPhaseTime_))
        return;
    NextScreen();
    if (previewMode_)
        DrawScaled(source_->ComposedBitmap());
    else
        CopyToScreen(QRect(0, 0, targetWidth_, targetHeight_));
    nextPhaseTime_ = nowTime_ + HoldTime();
}

void TSaverBasics::NextScreen()
{
    if (!screenReady_)
        source_->PrepareNextScreen();
    screenReady_ = false;
}

void TSaverBasics::DrawScaled(const platform::TBitmap& bitmap)
{
    const QRect targetRect(0, 0, targetWidth_, targetHeight_);
    target_->Canvas().StretchDraw(targetRect, bitmap);
    target_->Flush(targetRect);
}

void TSaverBasics::CopyToScreen(const QRect& rect)
{
    target_->Canvas().CopyRect(rect, source_->ComposedBitmap().Image(), rect);
    target_->Flush(rect);
}

void TSaverBasics::FillWithBrush(const QRect& rect)
{
    target_->Canvas().FillRect(rect, brushColor_);
    target_->Flush(rect);
}

QRect TSaverBasics::CellRect(const CellOrigin& origin) const
{
    const int right = std::min(origin.x + cellWidth_, screenWidth_);
    const int bottom = std::min(origin.y + cellHeight_, screenHeight_);
    return QRect(origin.x, origin.y, right - origin.x, bottom - origin.y);
}

// Hold times beyond 2^31 ms would defeat the comparison across the clock's wrap.
uint32_t TSaverBasics::HoldTime() const
{
    return static_cast<uint32_t>(
        std::min<uint64_t>(uint64_t(source_->Settings().TransDelay) * 1000, INT32_MAX));
}

int TSaverBasics::FillStyle() const
{
    return source_->Settings().TransFillColors;
}

} // namespace saver
