// damage_gaps: listens to the X DAMAGE events of the root window, which report every drawing on
// the screen, and measures how evenly a running saver draws the cells of its transitions.
//
// Every pass of a transition covers the whole screen with cells once, so a pass ends when every
// pixel has been drawn since it began; drawings of the whole screen at once are no cells and are
// passed over. The first cells can come with the window's first painting, as one drawing, so
// the measuring starts with the first hold: the first gap of at least --hold ms less 50. Every
// pass is a reveal (the fill style "none"), after which the screen holds for --hold ms: the gap
// that follows, less the hold, is the time the next reveal took to start. Every other gap
// between cells falls inside a reveal. The times are the X server's.
//
// Usage: damage_gaps --hold MS [--log]
//        damage_gaps --watch-cpus SECONDS
// The second form needs no display: it only watches the CPUs, to see how often they stand still
// with no saver running, and prints every stop over 50 ms.
// Prints "listening" once the events are selected, and the figures on SIGTERM or SIGINT; with
// --log, also the end of every pass and every gap over 50 ms on the standard error. A logged gap
// also gives the gap as the listener received the events, and the moment it received the later
// one on CLOCK_MONOTONIC, to line it up with a trace (perf record -k CLOCK_MONOTONIC).
//
// In a virtual machine a CPU may stand still for a while, and whatever ran on it, the saver or
// the X server, stops with it: no program in the machine can help that. The listener watches
// every CPU (FrozenCpus) and tells apart the gaps during which one stood still for at least half
// the gap.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int)
{
    stopRequested = 1;
}

struct Options {
    long holdMs = -1;
    bool log = false;
    long watchSeconds = 0;
};

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--hold" && i + 1 < argc)
            options.holdMs = std::atol(argv[++i]);
        else if (option == "--log")
            options.log = true;
        else if (option == "--watch-cpus" && i + 1 < argc)
            options.watchSeconds = std::atol(argv[++i]);
        else
            options.holdMs = -1, i = argc;
    }
    if (options.holdMs < 0 && options.watchSeconds <= 0) {
        std::fprintf(stderr, "usage: damage_gaps --hold MS [--log] | --watch-cpus SECONDS\n");
        std::exit(2);
    }
    return options;
}

// Which pixels of the screen the pass under way has drawn.
class Coverage {
public:
    Coverage(int width, int height) : width_(width), height_(height), drawn_(size_t(width) * height) {}

    // Marks the rectangle; true when the whole screen is then drawn, and starts over.
    bool Draw(int x, int y, int w, int h)
    {
        const int right = std::min(x + w, width_), bottom = std::min(y + h, height_);
        for (int row = std::max(y, 0); row < bottom; ++row) {
            for (int column = std::max(x, 0); column < right; ++column) {
                char& pixel = drawn_[size_t(row) * width_ + column];
                count_ += pixel == 0;
                pixel = 1;
            }
        }
        if (count_ < drawn_.size())
            return false;
        std::fill(drawn_.begin(), drawn_.end(), 0);
        count_ = 0;
        return true;
    }

private:
    int width_, height_;
    std::vector<char> drawn_;
    size_t count_ = 0;
};

struct Figures {
    long passes = 0;
    long cells = 0;
    long longestInside = 0; // ms between two cells of a transition
    long longestInsideReveal = 0;
    long longestStart = 0; // ms from the end of a hold to the next cell
    long longestStartReveal = 0;
    long gapsOver50 = 0;
};

double MonotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Watches whether the machine's CPUs run at all. On each CPU a thread of its own, at real-time
// priority where it may have it, sleeps 1 ms at a time; a wake-up more than 10 ms late means that
// the CPU itself stood still, as when the hypervisor of a virtual machine gives it to another
// guest or is busy with its own work, which no steal time counter always shows.
class FrozenCpus {
public:
    FrozenCpus()
    {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        sched_getaffinity(0, sizeof allowed, &allowed);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &allowed))
                watchers_.emplace_back([this, cpu] { Watch(cpu); });
        }
    }
    ~FrozenCpus()
    {
        for (std::thread& watcher : watchers_)
            watcher.join();
    }
    FrozenCpus(const FrozenCpus&) = delete;
    FrozenCpus& operator=(const FrozenCpus&) = delete;

    // The longest time any one CPU stood still within the two moments, in ms.
    double LongestWithin(double from, double to)
    {
        std::lock_guard lock(mutex_);
        double longest = 0;
        for (const Stop& stop : stops_)
            longest = std::max(longest, std::min(to, stop.to) - std::max(from, stop.from));
        return longest;
    }

    struct Stop {
        double from, to; // CLOCK_MONOTONIC ms
    };

    std::vector<Stop> Stops()
    {
        std::lock_guard lock(mutex_);
        return stops_;
    }

private:
    void Watch(int cpu)
    {
        cpu_set_t only;
        CPU_ZERO(&only);
        CPU_SET(cpu, &only);
        pthread_setaffinity_np(pthread_self(), sizeof only, &only);
        const sched_param priority{.sched_priority = 50};
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
        const timespec millisecond{0, 1000000};
        while (!stopRequested) {
            const double before = MonotonicMs();
            clock_nanosleep(CLOCK_MONOTONIC, 0, &millisecond, nullptr);
            const double after = MonotonicMs();
            if (after - before > 11) {
                std::lock_guard lock(mutex_);
                stops_.push_back({before + 1, after});
            }
        }
    }

    std::mutex mutex_;
    std::vector<Stop> stops_;
    std::vector<std::thread> watchers_;
};

// A gap between two cells, kept to be weighed against the steal time at the end.
struct Gap {
    long ms;
    double from, to; // as the listener received the two cells, CLOCK_MONOTONIC ms
};

} // namespace

int WatchCpus(long seconds)
{
    {
        FrozenCpus frozenCpus;
        sleep(static_cast<unsigned>(seconds));
        stopRequested = 1;
        long over50 = 0;
        double longest = 0;
        for (const FrozenCpus::Stop& stop : frozenCpus.Stops()) {
            longest = std::max(longest, stop.to - stop.from);
            if (stop.to - stop.from > 50) {
                ++over50;
                std::printf("a CPU stood still for %.0f ms at %.3f s\n", stop.to - stop.from,
                            stop.from / 1000.0);
            }
        }
        std::printf("in %ld s, a CPU stood still for over 50 ms %ld times; longest %.0f ms\n", seconds,
                    over50, longest);
    }
    return 0;
}

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);
    if (options.watchSeconds > 0)
        return WatchCpus(options.watchSeconds);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "damage_gaps: cannot open the display\n");
        return 1;
    }
    int eventBase = 0, errorBase = 0;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase)) {
        std::fprintf(stderr, "damage_gaps: the X server has no DAMAGE extension\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    XDamageCreate(display, root, XDamageReportRawRectangles);
    XSync(display, False);
    std::signal(SIGTERM, RequestStop);
    std::signal(SIGINT, RequestStop);
    std::printf("listening\n");
    std::fflush(stdout);

    Coverage coverage(width, height);
    Figures figures;
    FrozenCpus frozenCpus;
    std::vector<Gap> gaps;
    bool started = false;
    bool measuring = false;
    bool holding = false; // a reveal has just ended
    Time last = 0, first = 0;
    double lastReceived = 0;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (!stopRequested) {
        if (!XPending(display)) {
            poll(&connection, 1, 200);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != eventBase + XDamageNotify)
            continue;
        const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
        if (damage.area.width >= width && damage.area.height >= height)
            continue;
        const Time now = damage.timestamp;
        const double received = MonotonicMs();
        if (!measuring) {
            measuring = started && static_cast<long>(now - last) >= options.holdMs - 50;
            started = true;
            last = now;
            if (!measuring)
                continue;
            first = now;
        } else {
            // The reveal under way, or the next one during a hold.
            const long reveal = figures.passes + 1;
            const long gap = static_cast<long>(now - last) - (holding ? options.holdMs : 0);
            long& longest = holding ? figures.longestStart : figures.longestInside;
            if (gap > longest) {
                longest = gap;
                (holding ? figures.longestStartReveal : figures.longestInsideReveal) = reveal;
            }
            gaps.push_back({gap, lastReceived, received});
            if (gap > 50) {
                ++figures.gapsOver50;
                if (options.log)
                    std::fprintf(stderr,
                                 "%.3f s: %s %ld ms (reveal %ld; received %.0f ms apart, at %.3f s)\n",
                                 (now - first) / 1000.0, holding ? "start after the hold" : "gap", gap,
                                 reveal, received - lastReceived, received / 1000.0);
            }
        }
        last = now;
        lastReceived = received;
        ++figures.cells;
        holding = false;
        if (coverage.Draw(damage.area.x, damage.area.y, damage.area.width, damage.area.height)) {
            ++figures.passes;
            holding = true;
            if (options.log)
                std::fprintf(stderr, "%.3f s: reveal %ld ended\n", (now - first) / 1000.0, figures.passes);
        }
    }
    std::printf("from the first hold on: reveals %ld, cells drawn %ld over %.1f s\n", figures.passes,
                figures.cells, static_cast<double>(last - first) / 1000.0);
    std::printf("longest gap between cells inside a reveal: %ld ms (reveal %ld)\n", figures.longestInside,
                figures.longestInsideReveal);
    std::printf("longest start of a reveal after its hold: %ld ms (reveal %ld)\n", figures.longestStart,
                figures.longestStartReveal);
    std::printf("longest gap during reveals: %ld ms; gaps over 50 ms: %ld\n",
                std::max(figures.longestInside, figures.longestStart), figures.gapsOver50);
    long longestOthers = 0, frozenOver50 = 0;
    for (const Gap& gap : gaps) {
        const double still = frozenCpus.LongestWithin(gap.from, gap.to);
        const bool frozen = still * 2 >= static_cast<double>(gap.ms);
        if (options.log && gap.ms > 50)
            std::fprintf(stderr,
                         "the gap of %ld ms received at %.3f s: a CPU stood still for %.0f ms of it\n",
                         gap.ms, gap.to / 1000.0, still);
        if (!frozen)
            longestOthers = std::max(longestOthers, gap.ms);
        frozenOver50 += frozen && gap.ms > 50;
    }
    std::printf(
        "of the gaps over 50 ms, while a CPU of the machine stood still for half the gap or more: %ld\n",
        frozenOver50);
    std::printf("longest gap during reveals apart from those: %ld ms\n", longestOthers);
    XCloseDisplay(display);
    return 0;
}
