// Counts the X display's bells: a program under Wine that calls MessageBeep rings the X bell,
// which the X server reports to anyone who asked for XKB bell events. No sound is needed.
//
//   bellcount [SECONDS]
//
// Prints "ready ms=T" once it listens, then one line per bell, "bell ms=T percent=P pitch=H
// duration=D", and at the end "bells=N". T is CLOCK_MONOTONIC in milliseconds (Python's
// time.monotonic() * 1000), so a test can set the bells beside its own clicks. It ends after
// SECONDS (for ever without), or on SIGTERM or SIGINT; it exits with 1 if the display has no
// XKB. Start the action only after "ready".
//
// Built for the host:  g++ -std=c++20 -O2 -o bellcount tests/wine/tools/bellcount.cpp -lX11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

volatile std::sig_atomic_t stopped = 0;

long long nowMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

} // namespace

int main(int argc, char **argv)
{
    const long long end = argc > 1 ? nowMs() + 1000LL * std::atoi(argv[1]) : 0;
    int eventBase = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
    Display *display = XkbOpenDisplay(nullptr, &eventBase, &errorBase, &major, &minor, &reason);
    if (!display) {
        std::fprintf(stderr, "bellcount: no display with XKB (reason %d)\n", reason);
        return 1;
    }
    XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    XSync(display, False);

    // The signals are let in only while it waits, so that one cannot slip in between the
    // check of stopped and the wait and leave it waiting.
    struct sigaction stop = {};
    stop.sa_handler = [](int) { stopped = 1; };
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    sigset_t blocked, waiting;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGINT);
    sigprocmask(SIG_BLOCK, &blocked, &waiting);

    std::printf("ready ms=%lld\n", nowMs());
    std::fflush(stdout);
    int bells = 0;
    pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    while (!stopped) {
        while (XPending(display)) {
            XkbEvent event;
            XNextEvent(display, &event.core);
            if (event.type != eventBase || event.any.xkb_type != XkbBellNotify)
                continue;
            ++bells;
            std::printf("bell ms=%lld percent=%d pitch=%d duration=%d\n", nowMs(),
                        event.bell.percent, event.bell.pitch, event.bell.duration);
            std::fflush(stdout);
        }
        timespec timeout, *wait = nullptr;
        if (end) {
            long long left = end - nowMs();
            if (left <= 0)
                break;
            timeout = {time_t(left / 1000), long(left % 1000) * 1000000};
            wait = &timeout;
        }
        if (ppoll(&connection, 1, wait, &waiting) > 0 && (connection.revents & (POLLERR | POLLHUP)))
            break;
    }
    std::printf("bells=%d\n", bells);
    XCloseDisplay(display);
    return 0;
}
