// Times a program's start-up from outside by the X server's own account of what
// it draws, without reading any pixels: from the exec to the mapping of the
// program's window, and to the last drawing in it before a quiet time.
//
//     firstdamage [--quiet MS] [--max MS] [--events] -- PROGRAM ARGS...
//
// Run it on a display with a window manager and nothing else on it. It listens on
// the root window for top-level windows being created, mapped and moved, and
// through the damage extension for every rectangle drawn anywhere on the screen;
// then starts the program. The program's window is the first top-level window
// mapped after the exec that holds a client of the window manager created since
// (without a manager, the first one). Start-up ends at the last drawing inside the
// program's window that is followed by QUIET ms (500) without any. The listener
// stops once the whole screen has been quiet that long, when the window is
// unmapped, or MAX ms (5000) after the mapping. Drawing is timed by the server's
// own stamps, so that a listener kept waiting by a busy machine still times it
// right. Prints one line of name=value pairs, times in milliseconds from the exec:
//
//     map_ms     the window manager's frame around the window mapped: when the
//                listener read of it or, if sooner, when the server next drew
//     first_ms   the first drawing inside the window, its frame left out
//     paint_ms   the last drawing inside the window before the quiet time
//     frame_ms   the same, the frame's own drawing (title bar, border) counted
//     screen_ms  the same for drawing anywhere on the screen
//     damages    the rectangles drawn inside the window up to the end
//     cpu_ms     the processor time of the program's threads (those still running
//                at the end) up to the end
//     waited_ms  how long they were ready to run but waited for a processor
//
// then reads the program's resident set and stops it. With --events it also
// writes each event it sees to standard error, for looking into a start-up.

#include "starttimer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

using namespace starttimer;

bool hasProperty(Display *display, Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType, &type, &format,
                       &count, &after, &data);
    if (data)
        XFree(data);
    return type != None;
}

// The child of the root that holds a window: the window manager's frame around it.
Window topLevelOf(Display *display, Window window)
{
    for (;;) {
        Window root = None, parent = None, *children = nullptr;
        unsigned count = 0;
        xFailed = false;
        if (!XQueryTree(display, window, &root, &parent, &children, &count) || xFailed)
            return None;
        if (children)
            XFree(children);
        if (parent == root)
            return window;
        window = parent;
    }
}

// The processor time of all the program's threads so far, and how long they were
// ready to run but waited for a processor, in milliseconds: what a busy machine
// adds to a start-up shows in the second.
struct Scheduled
{
    double ranMs = 0, waitedMs = 0;
};

Scheduled scheduled(pid_t pid)
{
    Scheduled total;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code gone; // the program may have ended
    for (const auto &task : std::filesystem::directory_iterator(tasks, gone))
        if (std::ifstream stat(task.path() / "schedstat"); stat) {
            double ran = 0, waited = 0;
            stat >> ran >> waited;
            total.ranMs += ran / 1e6;
            total.waitedMs += waited / 1e6;
        }
    return total;
}

struct Area
{
    int x = 0, y = 0, width = 0, height = 0;

    bool meets(const XRectangle &r) const
    {
        return r.x < x + width && x < r.x + r.width && r.y < y + height && y < r.y + r.height;
    }
};

// The server stamps its damage reports with its own clock, in whole milliseconds.
// A report is read no sooner than it was stamped, so the smallest gap between
// stamp and reading, over all the reports, ties that clock to this one: drawing is
// timed when it happened, however late a busy machine lets the listener read of it.
class ServerClock
{
public:
    void note(Time stamp, double read)
    {
        if (!started_) {
            first_ = stamp;
            started_ = true;
        }
        offset_ = std::min(offset_, read - since(stamp));
    }
    double at(Time stamp) const { return since(stamp) + offset_; }

private:
    // The stamps wrap around every 49 days.
    double since(Time stamp) const { return int32_t(uint32_t(stamp) - uint32_t(first_)); }

    Time first_ = 0;
    bool started_ = false;
    double offset_ = std::numeric_limits<double>::infinity();
};

// One more stamp, taken while nothing else goes on: a property changed on a
// window of the listener's own.
void calibrate(Display *display, ServerClock &clock)
{
    const Window window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0,
                                        InputOnly, CopyFromParent, 0, nullptr);
    XSelectInput(display, window, PropertyChangeMask);
    XChangeProperty(display, window, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    XWindowEvent(display, window, PropertyChangeMask, &event);
    clock.note(event.xproperty.time, nowMs());
    XDestroyWindow(display, window);
}

// The last of the times that is followed by QUIET ms without another before the
// record ends at END; -1 if none is.
double lastBeforeQuiet(const std::vector<double> &times, double end, double quiet)
{
    for (size_t i = 0; i < times.size(); ++i)
        if ((i + 1 < times.size() ? times[i + 1] : end) - times[i] >= quiet)
            return times[i];
    return -1;
}

[[noreturn]] void usage()
{
    std::fprintf(stderr,
                 "usage: firstdamage [--quiet MS] [--max MS] [--events] -- PROGRAM ARGS...\n");
    std::exit(2);
}

} // namespace

int main(int argc, char *argv[])
{
    double quiet = 500, longest = 5000;
    bool logEvents = false;
    int first = 1;
    for (; first < argc && std::strcmp(argv[first], "--") != 0; ++first) {
        const std::string option = argv[first];
        if (option == "--events")
            logEvents = true;
        else if (first + 1 < argc && option == "--quiet")
            quiet = std::atof(argv[++first]);
        else if (first + 1 < argc && option == "--max")
            longest = std::atof(argv[++first]);
        else
            usage();
    }
    if (++first >= argc)
        usage();

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "firstdamage: cannot open the display\n");
        return 1;
    }
    int damageBase = 0, damageErrors = 0, major = 1, minor = 1;
    if (!XDamageQueryExtension(display, &damageBase, &damageErrors)
        || !XDamageQueryVersion(display, &major, &minor)) {
        std::fprintf(stderr, "firstdamage: the display has no damage extension\n");
        return 1;
    }
    XSetErrorHandler(noteError);
    const Window root = DefaultRootWindow(display);
    const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    // Without a window manager there is no client list, and the window mapped is the client.
    const bool managed = hasProperty(display, root, clientList);
    XSelectInput(display, root, SubstructureNotifyMask | PropertyChangeMask);
    // Each rectangle as it is drawn, with no request from here to read it or to
    // ask for the next: the listener costs the server nothing while the program
    // starts. At the other levels each report must be answered with a
    // subtraction, a round trip, before the next comes, and a burst of drawing
    // comes as one report of its bounds.
    XDamageCreate(display, root, XDamageReportRawRectangles);
    ServerClock clock;
    calibrate(display, clock);
    XSync(display, True); // what was drawn before the start is none of the program's

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ConnectionNumber(display));
        execvp(argv[first], argv + first);
        _exit(127);
    }
    auto stop = [&](int code) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return code;
    };

    // What was drawn, in the order read; its time is known once all is read.
    struct Drawn
    {
        Time stamp;
        double read;
        XRectangle area;
        bool inWindow = false, inFrame = false;
    };
    // The events for --events, printed at the end for the same reason.
    struct Note
    {
        double read;
        std::optional<size_t> drawn;
        std::string text;
    };
    std::vector<Note> notes;
    auto log = [&](double read, const char *what, Window window, int x, int y, int w, int h) {
        if (!logEvents)
            return;
        char text[128];
        std::snprintf(text, sizeof text, "%-9s %d,%d %dx%d 0x%lx", what, x, y, w, h, window);
        notes.push_back({read, std::nullopt, text});
    };

    // Where each top-level window created since the start lies, as the events in
    // their order tell it: the listener may read them late, and a round trip then
    // would tell where the window is now, not where it was when the events came.
    // A client is created as a top-level window before its manager frames it.
    std::map<Window, Area> tops;
    // Top-level windows mapped before the manager listed their client, and what was
    // drawn meanwhile: looked at again when the list changes.
    struct Mapped
    {
        Window window;
        double read;
    };
    std::vector<Mapped> candidates;
    std::vector<Drawn> unclaimed, drawn;
    Window frame = None;
    Area client; // its place inside the frame
    double mapped = -1, heard = -1;
    bool gone = false;

    auto file = [&](Drawn d) {
        const Area &outer = tops[frame];
        const Area inner{outer.x + client.x, outer.y + client.y, client.width, client.height};
        d.inWindow = inner.meets(d.area);
        d.inFrame = outer.meets(d.area);
        drawn.push_back(d);
        if (logEvents)
            notes.push_back({d.read, drawn.size() - 1, {}});
    };
    auto claim = [&](const Mapped &candidate) {
        // A client is new if it was created since the start: the server hands a new
        // program the window ids of one that just ended, whose client the manager
        // may still list.
        Window found = managed ? None : candidate.window;
        for (Window c : managed ? clients(display, clientList) : std::vector<Window>{})
            if (tops.count(c) && topLevelOf(display, c) == candidate.window)
                found = c;
        if (found == None)
            return false;
        Window r = None, child = None;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(display, found, &r, &x, &y, &width, &height, &border, &depth);
        XTranslateCoordinates(display, found, candidate.window, 0, 0, &client.x, &client.y, &child);
        client.width = int(width);
        client.height = int(height);
        frame = candidate.window;
        mapped = heard = candidate.read;
        log(candidate.read, "ours", found, client.x, client.y, client.width, client.height);
        for (const Drawn &d : unclaimed)
            file(d);
        return true;
    };

    for (;;) {
        const double now = nowMs() - start;
        double wait = 50;
        if (frame == None) {
            if (now > 30000 || waitpid(pid, nullptr, WNOHANG) == pid) {
                std::fprintf(stderr, "firstdamage: no window came\n");
                return stop(1);
            }
        } else {
            const bool painted = std::any_of(drawn.begin(), drawn.end(),
                                             [](const Drawn &d) { return d.inWindow; });
            if (gone || now - mapped >= longest || (painted && now - heard >= quiet))
                break;
            wait = std::min(longest - (now - mapped), painted ? quiet - (now - heard) : longest);
        }
        if (!XPending(display)) {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, int(wait) + 1);
        }
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            const double read = nowMs() - start;
            if (event.type == damageBase + XDamageNotify) {
                const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(event);
                clock.note(damage.timestamp, read + start);
                heard = read;
                if (frame != None)
                    file({damage.timestamp, read, damage.area});
                else if (!candidates.empty())
                    unclaimed.push_back({damage.timestamp, read, damage.area});
            } else if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                const XCreateWindowEvent &c = event.xcreatewindow;
                tops[c.window]
                        = {c.x, c.y, c.width + 2 * c.border_width, c.height + 2 * c.border_width};
                log(read, "create", c.window, c.x, c.y, c.width, c.height);
            } else if (event.type == ConfigureNotify && event.xconfigure.event == root) {
                const XConfigureEvent &c = event.xconfigure;
                tops[c.window]
                        = {c.x, c.y, c.width + 2 * c.border_width, c.height + 2 * c.border_width};
                log(read, "configure", c.window, c.x, c.y, c.width, c.height);
            } else if (event.type == ReparentNotify && event.xreparent.event == root) {
                log(read, "reparent", event.xreparent.window, event.xreparent.x, event.xreparent.y,
                    0, 0);
            } else if (event.type == MapNotify && event.xmap.event == root) {
                log(read, "map", event.xmap.window, 0, 0, 0, 0);
                if (frame == None && !event.xmap.override_redirect && tops.count(event.xmap.window)
                    && !claim({event.xmap.window, read}))
                    candidates.push_back({event.xmap.window, read});
            } else if (event.type == UnmapNotify && event.xunmap.event == root
                       && event.xunmap.window == frame && frame != None) {
                // Whatever is drawn there now is what the window leaves behind.
                log(read, "unmap", frame, 0, 0, 0, 0);
                gone = true;
                break;
            } else if (event.type == PropertyNotify && event.xproperty.atom == clientList
                       && frame == None) {
                for (const Mapped &candidate : candidates)
                    if (claim(candidate))
                        break;
            }
        }
    }
    const double end = nowMs() - start;
    const long rss = residentKb(pid);
    const Scheduled work = scheduled(pid);

    auto when = [&](const Drawn &d) { return clock.at(d.stamp) - start; };
    std::vector<double> inWindow, inFrame, anywhere;
    for (const Drawn &d : drawn) {
        anywhere.push_back(when(d));
        if (d.inWindow)
            inWindow.push_back(when(d));
        if (d.inFrame)
            inFrame.push_back(when(d));
    }
    // The map carries no time; what the server drew next, it drew after it.
    if (!anywhere.empty())
        mapped = std::min(mapped, anywhere.front());
    for (const Note &note : notes) {
        if (!note.drawn) {
            std::fprintf(stderr, "%8.1f %s\n", note.read, note.text.c_str());
            continue;
        }
        const Drawn &d = drawn[*note.drawn];
        std::fprintf(stderr, "%8.1f damage    %d,%d %dx%d %s (read at %.1f)\n", when(d), d.area.x,
                     d.area.y, d.area.width, d.area.height,
                     d.inWindow          ? "window"
                             : d.inFrame ? "frame"
                                         : "elsewhere",
                     note.read);
    }

    const double paint = lastBeforeQuiet(inWindow, end, quiet);
    std::printf("map_ms=%.1f first_ms=%.1f paint_ms=%.1f frame_ms=%.1f screen_ms=%.1f "
                "damages=%zu settled=%d rss_kb=%ld cpu_ms=%.1f waited_ms=%.1f\n",
                mapped, inWindow.empty() ? -1.0 : inWindow.front(), paint,
                lastBeforeQuiet(inFrame, end, quiet), lastBeforeQuiet(anywhere, end, quiet),
                inWindow.size(), paint >= 0 ? 1 : 0, rss, work.ranMs, work.waitedMs);
    return stop(paint >= 0 ? 0 : 1);
}
