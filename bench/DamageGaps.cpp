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
// Prints "listening" once the events are selected, and the figures on SIGTERM or SIGINT; with
// --log, also the end of every pass and every gap over 50 ms on the standard error.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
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
        else
            options.holdMs = -1, i = argc;
    }
    if (options.holdMs < 0) {
        std::fprintf(stderr, "usage: damage_gaps --hold MS [--log]\n");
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

} // namespace

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);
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
    bool started = false;
    bool measuring = false;
    bool holding = false; // a reveal has just ended
    Time last = 0, first = 0;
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
            if (gap > 50) {
                ++figures.gapsOver50;
                if (options.log)
                    std::fprintf(stderr, "%.3f s: %s %ld ms (reveal %ld)\n", (now - first) / 1000.0,
                                 holding ? "start after the hold" : "gap", gap, reveal);
            }
        }
        last = now;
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
    XCloseDisplay(display);
    return 0;
}
