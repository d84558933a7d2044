#include "saver/SaverBasics.h"

#include "platform/Canvas.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "settings/CodedValues.h"
#include "tests/common/SlowMetafile.h"
#include "tests/saver/SaverTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using saver::TSaverBasics;
using saver_test::FakePlayer;
using saver_test::OffscreenTarget;
using saver_test::SaverFixture;
using settings::TScrnSavSettings;

namespace {

constexpr QRgb Desktop = 0xFFFF00FF; // what the display showed before the saver
constexpr QRgb Black = 0xFF000000;

class SaverBasicsTest : public testing::Test, public SaverFixture {
protected:
    std::unique_ptr<TSaverBasics> Create(const TScrnSavSettings& s, bool fullScreen = true,
                                         sound::TSoundPlayer* player = nullptr)
    {
        const QRect rect = target_->Image().rect();
        return std::make_unique<TSaverBasics>(*target_, fullScreen, rect, s, player, start_);
    }

    // Ticks one millisecond apart until the running pass has drawn its last cell.
    void FinishPass(TSaverBasics& engine)
    {
        while (engine.CellStep() < engine.CellCount())
            engine.Tick(++now_);
    }

    QRect CellRect(const TSaverBasics& engine, int cell) const
    {
        const auto origin = engine.CellOrder()[cell];
        return QRect(origin.x, origin.y, engine.CellWidth(), engine.CellHeight())
            .intersected(QRect(QPoint(0, 0), platform::ScreenSize()));
    }

    const QImage& Screen() const { return target_->Image(); }

    static bool Uniform(const QImage& image, const QRect& rect, QRgb* colour = nullptr)
    {
        const QRgb first = image.pixel(rect.topLeft());
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (image.pixel(x, y) != first)
                    return false;
        if (colour)
            *colour = first;
        return true;
    }

    // A screen that changes every time, so that painting over the last stays chosen.
    static TScrnSavSettings ChangingScreen(int fillStyle)
    {
        auto s = QuietSettings();
        s.TransOnOff = 1;
        s.TransFillColors = fillStyle;
        s.BackgroundFileType = 4;
        s.RandomiseBackgrounds = 1;
        return s;
    }

    uint32_t start_ = 5000;
    uint32_t now_ = start_;
    std::unique_ptr<OffscreenTarget> target_ = std::make_unique<OffscreenTarget>(
        platform::ScreenSize().width(), platform::ScreenSize().height(), Desktop);
};

TEST_F(SaverBasicsTest, RepaintTransitionAndPlainPaths)
{
    auto s = QuietSettings();
    s.TransOnOff = 1;
    s.TransFillColors = 0;
    auto engine = Create(s);
    const QImage& composed = engine->Source().ComposedBitmap().Image();

    // The first tick repaints: the screen turns black, no cell is drawn.
    engine->Tick(++now_);
    EXPECT_EQ(engine->CellStep(), 0);
    EXPECT_TRUE(Uniform(Screen(), Screen().rect()));
    EXPECT_EQ(Screen().pixel(0, 0), Black);

    // Then one cell per tick.
    engine->Tick(++now_);
    ASSERT_EQ(engine->CellStep(), 1);
    const QRect cell = CellRect(*engine, 0);
    EXPECT_EQ(Screen().copy(cell), composed.copy(cell));

    // A repaint request takes the repaint path, which leaves a running transition alone...
    const QImage before = Screen().copy();
    engine->AddDamage(QRect(10, 10, 5, 5));
    engine->Tick(++now_);
    EXPECT_EQ(engine->CellStep(), 1);
    EXPECT_EQ(Screen(), before);

    // ...unless the password dialog covered the screen: the reveal ends and the screen is whole.
    engine->PasswordDialogShown();
    engine->AddDamage(QRect(10, 10, 5, 5));
    engine->Tick(++now_);
    EXPECT_EQ(engine->CellStep(), engine->CellCount());
    EXPECT_EQ(Screen(), composed);

    // The screen is restored once per showing of the dialog.
    target_->Canvas().FillRect(Screen().rect(), 0xFF00FF); // the desktop's magenta as a colour value
    engine->AddDamage(QRect(10, 10, 5, 5));
    engine->Tick(++now_);
    EXPECT_EQ(Screen().pixel(0, 0), Desktop);
}

TEST_F(SaverBasicsTest, PlainPathShowsEachScreenAfterItsHoldTime)
{
    Write("notes.txt", "one\ntwo\n");
    auto s = QuietSettings();
    s.TransOnOff = 0;
    s.TopMessage = "C:\\notes.txt";
    auto engine = Create(s);

    engine->Tick(++now_); // the repaint path
    EXPECT_EQ(engine->Source().Settings().TopMessage, "one");
    const size_t repaintFlushes = target_->flushes.size();
    engine->Tick(now_);
    EXPECT_EQ(engine->Source().Settings().TopMessage, "one");
    EXPECT_EQ(target_->flushes.size(), repaintFlushes + 1);
    EXPECT_EQ(Screen(), engine->Source().ComposedBitmap().Image());

    engine->Tick(now_ + 1000);
    EXPECT_EQ(target_->flushes.size(), repaintFlushes + 1);
    engine->Tick(now_ + 1001);
    EXPECT_EQ(engine->Source().Settings().TopMessage, "two");
    EXPECT_EQ(target_->flushes.size(), repaintFlushes + 2);
}

class FillStyleTest : public SaverBasicsTest, public testing::WithParamInterface<int> {};

TEST_P(FillStyleTest, RevealHoldEraseCycle)
{
    platform::RandSeed(3);
    const int style = GetParam();
    auto engine = Create(ChangingScreen(style));
    const QImage& composed = engine->Source().ComposedBitmap().Image();

    // Painting over the last keeps the desktop picture; the others start from black.
    engine->Tick(++now_);
    EXPECT_EQ(Screen().pixel(0, 0), style == 2 ? Desktop : Black);
    FinishPass(*engine);
    EXPECT_EQ(Screen(), composed);

    // The finished screen holds for "TransDelay" seconds.
    const uint32_t revealed = now_;
    engine->Tick(revealed + 1000);
    EXPECT_EQ(engine->CellStep(), engine->CellCount());
    engine->Tick(now_ = revealed + 1001);
    EXPECT_EQ(engine->CellStep(), 0);
    EXPECT_EQ(engine->RevealPhase(), style == 2);

    if (style == 2) {
        // No erase pass: the next screen is revealed over the last, which stays where no cell is.
        const QImage last = Screen().copy();
        engine->Tick(++now_);
        const QRect cell = CellRect(*engine, 0);
        EXPECT_EQ(Screen().copy(cell), composed.copy(cell));
        QImage outside = Screen().copy();
        QImage expected = last.copy();
        for (QImage* image : {&outside, &expected})
            QPainter(image).fillRect(cell, Qt::black);
        EXPECT_EQ(outside, expected);
        return;
    }

    FinishPass(*engine);
    std::set<QRgb> colours;
    for (int i = 0; i < engine->CellCount(); ++i) {
        QRgb colour = 0;
        ASSERT_TRUE(Uniform(Screen(), CellRect(*engine, i), &colour)) << "cell " << i;
        colours.insert(colour);
    }
    if (style == 0)
        EXPECT_EQ(colours, std::set<QRgb>{Black});
    else
        EXPECT_GE(colours.size(), size_t(engine->CellCount() * 0.98));

    // The erase pass holds for nothing: the next reveal starts at the next tick.
    engine->Tick(++now_);
    EXPECT_TRUE(engine->RevealPhase());
    EXPECT_EQ(engine->CellStep(), 0);
}

INSTANTIATE_TEST_SUITE_P(Styles, FillStyleTest, testing::Values(0, 1, 2));

// Steps handed over in batches run at the times they were due: a frame's batch draws the same
// cells, in the same order and with the same random colours, as one hand-over per step. After a
// stall the steps go on from then instead of catching up in a burst.
TEST_F(SaverBasicsTest, BatchesDrawWhatSingleStepsDrawAndDoNotCatchUpAfterAStall)
{
    auto s = ChangingScreen(1);
    s.TransDelay = 0;
    const QSize size = Screen().size();
    const auto run = [&](uint32_t batchMs) {
        platform::RandSeed(7);
        target_ = std::make_unique<OffscreenTarget>(size.width(), size.height(), Desktop);
        auto engine = Create(s);
        const uint32_t end = start_ + 6000;
        for (uint32_t t = start_ + batchMs; t < end; t += batchMs)
            engine->RunDueSteps(t);
        engine->RunDueSteps(end);
        return std::make_pair(target_->flushes, Screen().copy());
    };
    const auto single = run(1);
    const auto batched = run(16);
    EXPECT_GT(single.first.size(), 1000u);
    EXPECT_TRUE(single.first == batched.first);
    EXPECT_TRUE(single.second == batched.second);

    platform::RandSeed(7);
    target_ = std::make_unique<OffscreenTarget>(size.width(), size.height(), Desktop);
    auto engine = Create(s);
    EXPECT_FALSE(engine->RunDueSteps(start_ + 1)) << "a repaint alone";
    EXPECT_TRUE(engine->RunDueSteps(start_ + 17));
    ASSERT_LT(engine->CellStep(), engine->CellCount());
    const size_t drawn = target_->flushes.size();
    EXPECT_TRUE(engine->RunDueSteps(start_ + 2000));
    EXPECT_EQ(target_->flushes.size(), drawn + 1);
}

TEST_F(SaverBasicsTest, PaletteDisplayPaintsNoScreenOverTheLast)
{
    test::ScopedEnv bpp("MIROVANE_DISPLAY_BPP", "8");
    auto engine = Create(ChangingScreen(2));
    EXPECT_EQ(engine->Source().Settings().TransFillColors, 0);
}

TEST(AreaDelayTest, DelayGrowsWithTheCellArea)
{
    struct Case {
        int width, height, delay;
    };
    for (const Case& c : {Case{20, 20, 0}, Case{30, 30, 2}, Case{49, 49, 5}, Case{14, 31, 1}, Case{10, 43, 0},
                          Case{31, 28, 2}, Case{38, 38, 3}, Case{45, 45, 4}, Case{0, 0, 0}})
        EXPECT_EQ(saver::AreaDelay(c.width, c.height), c.delay) << c.width << " x " << c.height;
    const int speeds[] = {0, 2, 4, 8, 16, 32, 0, 0};
    for (int speed = 0; speed <= 6; ++speed)
        EXPECT_EQ(saver::SpeedDelayFor(speed), speeds[speed]) << speed;
    EXPECT_EQ(saver::SpeedDelayFor(-1), 0);
}

TEST_F(SaverBasicsTest, VerySlowSpeedAddsToEveryStep)
{
    auto s = ChangingScreen(0);
    s.TransSpeed = 5;
    auto engine = Create(s);
    EXPECT_EQ(engine->StepDelay(), saver::AreaDelay(engine->CellWidth(), engine->CellHeight()) + 32);
}

TEST_F(SaverBasicsTest, HoldTimeCountsAcrossTheClockWrap)
{
    start_ = now_ = 0xFFFFFE00u;
    auto s = QuietSettings();
    s.TransOnOff = 0;
    Write("notes.txt", "one\ntwo\nthree\n");
    s.TopMessage = "C:\\notes.txt";
    auto engine = Create(s);
    engine->Tick(++now_);
    engine->Tick(now_); // shows "one" until 1000 ms later, past the wrap
    engine->Tick(0xFFFFFF00u);
    engine->Tick(0x100u);
    EXPECT_EQ(engine->Source().Settings().TopMessage, "one");
    engine->Tick(now_ + 1001);
    EXPECT_EQ(engine->Source().Settings().TopMessage, "two");
}

TEST_F(SaverBasicsTest, PreviewScalesItsProgressAndPlaysNoSound)
{
    MakeFolder("snd");
    Write("snd/a.wav", "RIFF");
    auto s = QuietSettings();
    s.TransOnOff = 1;
    s.TransFillColors = 0;
    s.SoundOnOff = 1;
    s.SoundDirectory = "C:\\snd";
    target_ = std::make_unique<OffscreenTarget>(160, 120, Desktop);
    FakePlayer player;
    auto engine = Create(s, false, &player);

    engine->Tick(++now_);
    EXPECT_EQ(target_->flushes, std::vector<QRect>{QRect(0, 0, 160, 120)});
    EXPECT_EQ(Screen().pixel(80, 60), Black);
    FinishPass(*engine);
    // A scaled copy every 30 cells or so and at the last, never one per cell.
    const size_t refreshes = target_->flushes.size() - 1;
    EXPECT_GE(refreshes, size_t(engine->CellCount() / 31));
    EXPECT_LE(refreshes, size_t(engine->CellCount() / 30 + 2));
    QRgb colour = 0;
    EXPECT_TRUE(Uniform(Screen(), Screen().rect(), &colour));
    EXPECT_EQ(colour, 0xFF0000FFu); // the blue of the quiet screen
    EXPECT_EQ(player.statusQueries, 0);
    EXPECT_TRUE(player.played.empty());
}

TEST_F(SaverBasicsTest, FullScreenPlaysTheSoundFolderFromTheFirstScreen)
{
    MakeFolder("snd");
    Write("snd/b.mid", "MThd");
    Write("snd/a.wav", "RIFF");
    auto s = ChangingScreen(0);
    s.SoundOnOff = 1;
    s.SoundRandomOrder = 0;
    s.SoundInterrupt = 0;
    s.SoundDirectory = "C:\\snd";
    FakePlayer player;
    auto engine = Create(s, true, &player);
    engine->Tick(++now_);
    EXPECT_TRUE(player.played.empty());
    engine->Tick(++now_);
    EXPECT_EQ(player.played, std::vector<std::string>{"C:\\snd\\a.wav"});
}

int ThreadCount()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// Runs the event loop, which sleeps while there is nothing to do, for `ms` milliseconds.
void RunEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

std::chrono::milliseconds ProcessCpuTime()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::chrono::milliseconds(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

TEST(SaverWorkerTest, PacesStepsSleepsThroughHoldsAndStopsPromptlyLeavingNoThread)
{
    SaverFixture fixture;
    auto s = SaverFixture::QuietSettings();
    s.TransOnOff = 1;
    s.TransFillColors = 0;
    s.TransDelay = 0;
    OffscreenTarget target(platform::ScreenSize().width(), platform::ScreenSize().height(), Desktop);
    const int threadsBefore = ThreadCount();

    auto engine = std::make_unique<TSaverBasics>(target, true, target.Image().rect(), s, nullptr);
    QElapsedTimer timer;
    timer.start();
    RunEventLoop(300);
    const qint64 elapsed = timer.elapsed();
    // The worker draws the cell size with the first screen; the steps since show it here.
    const int stepDelay = engine->StepDelay();
    const size_t steps = target.flushes.size();
    // At most one step per millisecond plus the delays; the sanitizers slow the rest.
    EXPECT_LE(steps, size_t(elapsed / (stepDelay + 1) + 2));
    EXPECT_GE(steps, 20u);

    timer.restart();
    engine->Stop();
    EXPECT_LT(timer.elapsed(), 200);
    engine.reset();
    EXPECT_EQ(ThreadCount(), threadsBefore);

    // Without transitions a screen holds for its delay: the process stays all but idle, and a
    // repaint request is still served at once.
    s.TransOnOff = 0;
    s.TransDelay = 60;
    target.flushes.clear();
    engine = std::make_unique<TSaverBasics>(target, true, target.Image().rect(), s, nullptr);
    RunEventLoop(100);
    ASSERT_EQ(target.flushes.size(), 2u); // the repaint, then the first screen
    const auto cpuBefore = ProcessCpuTime();
    RunEventLoop(500);
    EXPECT_LE((ProcessCpuTime() - cpuBefore).count(), 10);
    engine->AddDamage(QRect(0, 0, 1, 1));
    RunEventLoop(50);
    EXPECT_EQ(target.flushes.size(), 3u);
}

// The worker changes screens with the same random draws, in the same order among those of the
// transitions, as stepping by hand: the same cells in the same order and colours reveal the same
// screens.
TEST_F(SaverBasicsTest, AWorkerDrawsWhatSteppingByHandDraws)
{
    auto s = ChangingScreen(settings::FillStyle::RandomColour);
    s.TransDelay = 0;
    s.TransSpeed = 0;
    const QSize size = platform::ScreenSize();

    platform::RandSeed(11);
    OffscreenTarget worked(size.width(), size.height(), Desktop);
    auto engine = std::make_unique<TSaverBasics>(worked, true, worked.Image().rect(), s, nullptr);
    // On into the second screen's reveal. Phase and step change in the steps, on this thread.
    int phaseChanges = 0;
    for (int waited = 0; waited < 30000 && (phaseChanges < 2 || engine->CellStep() < 10); waited += 20) {
        RunEventLoop(20);
        if (engine->RevealPhase() != (phaseChanges % 2 == 0))
            ++phaseChanges;
    }
    EXPECT_EQ(phaseChanges, 2);
    engine->Stop();
    engine.reset();

    platform::RandSeed(11);
    OffscreenTarget stepped(size.width(), size.height(), Desktop);
    engine = std::make_unique<TSaverBasics>(stepped, true, stepped.Image().rect(), s, nullptr, start_);
    while (stepped.flushes.size() < worked.flushes.size())
        engine->Tick(++now_);
    EXPECT_EQ(stepped.flushes, worked.flushes);
    EXPECT_EQ(stepped.Image(), worked.Image());
}

// A screen that takes many seconds to compose, first or later: the main thread stays free
// meanwhile, a stop cuts the composition short, and what was cut short never shows.
struct SlowScreenCase {
    const char* name;
    bool inFolder; // after a quick screen of the folder
    size_t flushesBefore;
};

class SlowScreenTest : public testing::TestWithParam<SlowScreenCase>, public SaverFixture {};

TEST_P(SlowScreenTest, AStopEndsItsCompositionPromptlyAndShowsNothingOfIt)
{
    const SlowScreenCase& c = GetParam();
    auto s = QuietSettings();
    s.TransOnOff = 0;
    s.TransDelay = 0;
    s.FileType = settings::ImageKind::MetafileFile;
    const std::string slow = test::SlowMetafile(150000);
    if (c.inFolder) {
        MakeFolder("pics");
        Write("pics/a.wmf", test::SlowMetafile(1));
        Write("pics/b.wmf", slow);
        s.MainImageName = WinPath("pics");
        s.MainSingleFileOrDirectory = settings::SourceMode::Directory;
        s.MainDirRandomOrSort = settings::DirectoryOrder::Alphabetical;
    } else {
        s.MainImageName = Write("slow.wmf", slow);
    }
    OffscreenTarget target(platform::ScreenSize().width(), platform::ScreenSize().height(), Desktop);
    auto engine = std::make_unique<TSaverBasics>(target, true, target.Image().rect(), s, nullptr);

    QElapsedTimer clock;
    clock.start();
    qint64 lastBeat = 0;
    qint64 longestGap = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, clock.elapsed() - lastBeat);
        lastBeat = clock.elapsed();
    });
    beat.start(10);
    RunEventLoop(1000);
    EXPECT_LT(longestGap, 250) << "the main thread was kept from its events";

    clock.restart();
    engine->Stop();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(target.flushes.size(), c.flushesBefore);
}

INSTANTIATE_TEST_SUITE_P(Screens, SlowScreenTest,
                         testing::Values(SlowScreenCase{"First", false, 0},
                                         SlowScreenCase{"LaterInAFolder", true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
